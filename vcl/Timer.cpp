#include "vcl/Timer.h"

#include <QTimer>

#include "vcl/EventDispatch.h"

namespace vcl {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner), timer_(std::make_unique<QTimer>()) {
  // The coarse default may fire up to 5 % early, which makes a label that
  // drops milliseconds lag a whole second behind.
  timer_->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer_.get(), &QTimer::timeout, [this] { RaiseEvent(onTimer_, this); });
}

TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool value) {
  enabled_ = value;
  Update();
}

void TTimer::SetInterval(int milliseconds) {
  interval_ = milliseconds < 0 ? 0 : milliseconds;
  Update();
}

void TTimer::SetOnTimer(TNotifyEvent handler) {
  onTimer_ = std::move(handler);
  Update();
}

bool TTimer::Active() const {
  return timer_->isActive();
}

void TTimer::Update() {
  if (enabled_ && interval_ > 0 && onTimer_) {
    if (!timer_->isActive() || timer_->interval() != interval_) {
      timer_->start(interval_);
    }
  } else {
    timer_->stop();
  }
}

}  // namespace vcl
