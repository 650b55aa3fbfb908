#include <gtest/gtest.h>
#include <time.h>

#include "counting/Clock.h"
#include "support/FakeClock.h"

namespace {

std::int64_t Milliseconds(clockid_t clock) {
  timespec now{};
  ::clock_gettime(clock, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::int64_t BootMilliseconds() {
  return Milliseconds(CLOCK_BOOTTIME);
}

TEST(ReadClock, ReadsTimeSinceBootToTheMillisecond) {
  // Not the calendar clock: setting the time of day or a daylight-saving
  // change must not reach the counters.
  const std::int64_t before = BootMilliseconds();
  const std::int64_t reading = counting::ToMilliseconds(counting::ReadClock());
  const std::int64_t after = BootMilliseconds();
  EXPECT_GE(reading, before);
  EXPECT_LE(reading, after);
}

// Time spent suspended counts: on a machine that was suspended the boot-time
// clock is ahead of the monotonic one, and the reading follows the boot-time
// clock. Where the two agree (no suspend yet) this says nothing and is
// skipped; ctest runs it again in a time namespace that sets them a day apart
// (counting.suspended_time_counts).
TEST(ReadClock, CountsTimeSpentSuspended) {
  const std::int64_t suspended = BootMilliseconds() - Milliseconds(CLOCK_MONOTONIC);
  if (suspended < 60'000) {
    GTEST_SKIP() << "the boot-time and monotonic clocks are " << suspended
                 << " ms apart here, too close to tell them apart";
  }
  const std::int64_t before = BootMilliseconds();
  const std::int64_t reading = counting::ToMilliseconds(counting::ReadClock());
  const std::int64_t after = BootMilliseconds();
  EXPECT_GE(reading, before) << "behind the boot-time clock by " << before - reading << " ms";
  EXPECT_LE(reading, after);
}

TEST(ReadClock, NeverGoesBack) {
  counting::DayValue last = counting::ReadClock();
  for (int i = 0; i < 10'000; ++i) {
    const counting::DayValue now = counting::ReadClock();
    ASSERT_GE(now, last);
    last = now;
  }
}

TEST(ReadClock, ConsultsAFakeWhileOneIsInstalled) {
  {
    testing_support::FakeClock clock;
    clock.Advance(1500);
    EXPECT_EQ(counting::ToMilliseconds(counting::ReadClock()),
              testing_support::FakeClock::kStart + 1500);
  }
  // Gone again with the fake.
  EXPECT_NEAR(static_cast<double>(counting::ToMilliseconds(counting::ReadClock())),
              static_cast<double>(BootMilliseconds()), 1000.0);
}

}  // namespace
