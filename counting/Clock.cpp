/*
 * Every reading goes through one function pointer, which starts at the boot-time clock and can be
 * swapped for another source.
 */
#include "counting/Clock.h"

#include <time.h>

namespace counting {

namespace {

DayValue ReadBootClock() {
  timespec now{};
  ::clock_gettime(CLOCK_BOOTTIME, &now);
  const std::int64_t milliseconds =
      static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
  return FromMilliseconds(milliseconds);
}

ClockSource currentSource = &ReadBootClock;

}  // namespace

DayValue ReadClock() {
  return currentSource();
}

ClockSource SetClockSource(ClockSource source) {
  const ClockSource previous = currentSource;
  // Null puts the boot-time clock back, so ReadClock has a function to call.
  currentSource = source != nullptr ? source : &ReadBootClock;
  return previous;
}

}  // namespace counting
