#pragma once
// A periodic timer. Its ticks come only from the message loop, one at a time
// on the GUI thread. It runs while it is Enabled, has a non-zero Interval and
// has an OnTimer handler; the defaults are Enabled and 1000 ms. Its ticks
// fall on a beat: a whole number of intervals after it started running or
// took a new interval, never earlier.
//
// A running timer can rest (Resting): it then delivers no ticks and wakes
// nothing, and once it stops resting its ticks fall on its beat again,
// where they would have fallen had it ticked all along. That is for a
// handler with nothing to do for a while; stopping it (Enabled) or a new
// Interval starts a new beat, as ever.

#include <cstdint>
#include <memory>

#include "vcl/Component.h"

class QSocketNotifier;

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
  bool Resting() const { return resting_; }
  void SetResting(bool value);

  // Whether the timer runs now, on its beat: resting or not.
  bool Active() const { return running_; }
  // Whether ticks are being delivered now: running and not resting.
  bool Ticking() const { return running_ && !resting_; }

 private:
  void Update();
  void Arm(std::int64_t firstTick);
  void Disarm();
  void Deliver();

  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  bool enabled_ = true;
  int interval_ = 1000;
  TNotifyEvent onTimer_;
  bool resting_ = false;
  bool running_ = false;
  bool armed_ = false;
  std::int64_t beatOrigin_ = 0;  // nanoseconds of the monotonic clock
  int beatInterval_ = 0;
  bool delivering_ = false;
  bool* destroyed_ = nullptr;  // set while a tick is delivered
};

}  // namespace vcl
