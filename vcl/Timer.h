#pragma once
// A periodic timer. Its ticks come only from the message loop, one at a time
// on the GUI thread. It runs while it is Enabled, has a non-zero Interval and
// has an OnTimer handler; the defaults are Enabled and 1000 ms.

#include <memory>

#include "vcl/Component.h"

class QTimer;

namespace vcl {

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  int Interval() const { return interval_; }
  void SetInterval(int milliseconds);
  const TNotifyEvent& OnTimer() const { return onTimer_; }
  void SetOnTimer(TNotifyEvent handler);

  // Whether ticks are being delivered now.
  bool Active() const;

 private:
  void Update();

  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  int interval_ = 1000;
  TNotifyEvent onTimer_;
};

}  // namespace vcl
