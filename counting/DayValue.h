#pragma once
// Time values counted in days, and the HH:MM:SS text of a duration.
//
// A DayValue is a count of days as a 64-bit double: 1.0 is 24 hours, one
// millisecond is 1/86,400,000. Clock readings and durations are both
// DayValues. The text of a duration wraps at 24 hours on purpose: the
// display has two digits of hours and shows the duration modulo one day.

#include <cstdint>
#include <string>

namespace counting {

using DayValue = double;

constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

// The whole number of milliseconds nearest to a duration, halfway cases to
// the even one.
std::int64_t ToMilliseconds(DayValue days);
DayValue FromMilliseconds(std::int64_t milliseconds);

// Always eight characters "HH:MM:SS". A negative duration shows its
// magnitude; whole days are dropped; leftover milliseconds are dropped, never
// rounded up into the seconds.
std::string FormatElapsed(DayValue duration);

}  // namespace counting
