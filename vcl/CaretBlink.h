#pragma once
// Layer-internal: stops the text caret blinking after ten seconds without
// input, as GNOME does, and starts it again on the next key or click. A
// stopwatch stays open all day; a caret blinking in a name box all that time
// would wake the machine several times a second for nothing.

#include <QObject>
#include <QTimer>

namespace vcl {

class CaretBlinkTimeout final : public QObject {
 public:
  static constexpr int kTimeoutMilliseconds = 10'000;

  // Watches every event of the running application.
  explicit CaretBlinkTimeout(int timeoutMilliseconds = kTimeoutMilliseconds);
  ~CaretBlinkTimeout() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetBlinking(bool on);

  int flashTime_;
  bool blinking_ = true;
  QTimer idle_;
};

}  // namespace vcl
