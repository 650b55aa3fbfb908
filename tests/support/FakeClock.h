#pragma once
// A clock that moves only when the test says so. While one exists, every
// ReadClock() reads it. It starts far from zero, as the machine's clock does.

#include <cstdint>

#include "counting/Clock.h"

namespace testing_support {

class FakeClock {
 public:
  static constexpr std::int64_t kStart = 37LL * 86'400'000 + 12'345;

  FakeClock() : previous_(counting::SetClockSource(&Read)) { now_ = kStart; }
  ~FakeClock() { counting::SetClockSource(previous_); }
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Advance(std::int64_t milliseconds) { now_ += milliseconds; }
  std::int64_t Now() const { return now_; }

 private:
  static counting::DayValue Read() { return counting::FromMilliseconds(now_); }

  static inline std::int64_t now_ = kStart;
  counting::ClockSource previous_;
};

}  // namespace testing_support
