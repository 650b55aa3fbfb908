#include "vcl/Timer.h"

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "vcl/EventDispatch.h"
#include "vcl/Exception.h"
#include "vcl/PaintBatch.h"
#include "vcl/TimerBeat.h"
#include "vcl/Translation.h"

namespace vcl {

namespace {

constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;
constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;

// The kernel's timer keeps the beat to the nanosecond, on the clock it reads
// here: Qt's own timers take whole milliseconds from the moment they are
// started, so one started again after a rest could only come near the beat.
// The monotonic clock stands still while the machine is suspended, as Qt's
// timers do.
std::int64_t Now() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

timespec ToTimespec(std::int64_t nanoseconds) {
  timespec value{};
  value.tv_sec = static_cast<time_t>(nanoseconds / kNanosecondsPerSecond);
  value.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
  return value;
}

}  // namespace

TTimer::TTimer(TComponent* AOwner)
    : TComponent(AOwner), fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (fd_ < 0) {
    const int error = errno;
    //: An error box's message when the system gives the program no timer
    //: (it is out of open files or memory); %1 is the system's reason.
    throw Exception(Fill(Translate("Errors", "Cannot make a timer: %1"), {std::strerror(error)}));
  }
  notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Deliver(); });
}

TTimer::~TTimer() {
  if (destroyed_ != nullptr) {
    *destroyed_ = true;
  }
  notifier_.reset();
  ::close(fd_);
}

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

void TTimer::SetResting(bool value) {
  resting_ = value;
  Update();
}

void TTimer::Update() {
  const bool run = enabled_ && interval_ > 0 && onTimer_;
  if (run && (!running_ || beatInterval_ != interval_)) {
    beatOrigin_ = Now();
    beatInterval_ = interval_;
    armed_ = false;
  }
  running_ = run;
  if (!running_ || resting_) {
    Disarm();
  } else if (!armed_) {
    Arm(NextBeat(beatOrigin_, beatInterval_ * kNanosecondsPerMillisecond, Now()));
  }
}

// The first tick at firstTick, then one every interval, on the beat however
// late the loop takes each.
void TTimer::Arm(std::int64_t firstTick) {
  itimerspec schedule{};
  schedule.it_value = ToTimespec(firstTick);
  schedule.it_interval = ToTimespec(beatInterval_ * kNanosecondsPerMillisecond);
  ::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &schedule, nullptr);
  armed_ = true;
}

// A disarmed timer wakes nothing, and a tick already due but not yet
// delivered is dropped: setting the kernel's timer clears its count.
void TTimer::Disarm() {
  const itimerspec none{};
  ::timerfd_settime(fd_, 0, &none, nullptr);
  armed_ = false;
}

void TTimer::Deliver() {
  // Ticks missed while the loop was held up come as one, and the beat holds.
  std::uint64_t expirations = 0;
  if (::read(fd_, &expirations, sizeof expirations) != sizeof expirations || expirations == 0) {
    return;
  }
  // A handler that opens a modal loop (an error box) gets no tick inside it
  // from its own timer, as with Qt's timers.
  if (delivering_) {
    return;
  }
  bool destroyed = false;
  destroyed_ = &destroyed;
  delivering_ = true;
  {
    // What the handler changes goes to the screen at once when it returns.
    const PaintBatch batch;
    RaiseEvent(onTimer_, this);
  }
  if (!destroyed) {
    delivering_ = false;
    destroyed_ = nullptr;
  }
}

}  // namespace vcl
