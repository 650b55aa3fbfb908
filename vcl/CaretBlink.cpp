/*
 * A single-shot timer and an application-wide event filter work as a pair: input restarts the
 * countdown, and its expiry sets Qt's cursor flash time to zero.
 */
#include "vcl/CaretBlink.h"

#include <QApplication>
#include <QEvent>

namespace vcl {

CaretBlinkTimeout::CaretBlinkTimeout(int timeoutMilliseconds, void (*atRest)())
    : flashTime_(QApplication::cursorFlashTime()), atRest_(atRest) {
  idle_.setSingleShot(true);
  idle_.setInterval(timeoutMilliseconds);
  QObject::connect(&idle_, &QTimer::timeout, [this] { Rest(); });
  idle_.start();
  qApp->installEventFilter(this);
}

CaretBlinkTimeout::~CaretBlinkTimeout() {
  qApp->removeEventFilter(this);
  // Puts back the flash time saved at construction, so the QApplication must still exist here.
  SetBlinking(true);
}

bool CaretBlinkTimeout::eventFilter(QObject*, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
    case QEvent::FocusIn:
    case QEvent::ApplicationDeactivate:
      SetBlinking(true);
      // Restarts a countdown already running, so the rest is timed from the latest input.
      idle_.start();
      break;
    default:
      break;
  }
  return false;
}

void CaretBlinkTimeout::Rest() {
  SetBlinking(false);
  if (atRest_ != nullptr) {
    atRest_();
  }
}

void CaretBlinkTimeout::SetBlinking(bool on) {
  // With a saved flash time of zero there is no blinking to stop or restore.
  if (on == blinking_ || flashTime_ <= 0) {
    return;
  }
  blinking_ = on;
  // Zero leaves the caret shown, steadily.
  QApplication::setCursorFlashTime(on ? flashTime_ : 0);
}

}  // namespace vcl
