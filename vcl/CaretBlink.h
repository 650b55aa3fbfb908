#pragma once
// Layer-internal: the program's rest, ten seconds without input. It stops
// the text caret blinking, as GNOME does, and starts it again on the next
// key or click: a stopwatch stays open all day, and a caret blinking in a
// name box all that time would wake the machine several times a second for
// nothing. Whatever else should happen as the program comes to rest (its
// windows' pixels given back, SentPixels.h) is given as atRest. Leaving
// the program for another counts as its last input: what the windows
// repaint as they go inactive is painted before the rest.

#include <QObject>
#include <QTimer>

namespace vcl {

class CaretBlinkTimeout final : public QObject {
 public:
  static constexpr int kTimeoutMilliseconds = 10'000;

  // Watches every event of the running application.
  explicit CaretBlinkTimeout(int timeoutMilliseconds = kTimeoutMilliseconds,
                             void (*atRest)() = nullptr);
  ~CaretBlinkTimeout() override;

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetBlinking(bool on);
  void Rest();

  int flashTime_;
  bool blinking_ = true;
  void (*atRest_)();
  QTimer idle_;
};

}  // namespace vcl
