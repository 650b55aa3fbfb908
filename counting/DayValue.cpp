/*
 * Converts between fractions of a day and whole milliseconds, and splits a duration into digits
 * with integer arithmetic, where double error cannot shift a field.
 */
#include "counting/DayValue.h"

#include <cmath>

namespace counting {

std::int64_t ToMilliseconds(DayValue days) {
  // nearbyint rounds halfway cases to even in the default rounding mode.
  return static_cast<std::int64_t>(std::nearbyint(days * static_cast<double>(kMillisecondsPerDay)));
}

DayValue FromMilliseconds(std::int64_t milliseconds) {
  return static_cast<double>(milliseconds) / static_cast<double>(kMillisecondsPerDay);
}

std::string FormatElapsed(DayValue duration) {
  // Rounding to milliseconds comes first: 999.6 ms becomes 1000 and shows as one second, while
  // 999.4 shows as zero.
  std::int64_t t = ToMilliseconds(duration);
  if (t < 0) {
    t = -t;
  }
  // For 90,061,000 ms this leaves 3,661,000, which is 61 whole minutes and 1,000 ms: 01:01:01.
  const std::int64_t ofDay = t % kMillisecondsPerDay;
  const std::int64_t wholeMinutes = ofDay / 60'000;
  const int hours = static_cast<int>(wholeMinutes / 60);
  const int minutes = static_cast<int>(wholeMinutes % 60);
  const int seconds = static_cast<int>(ofDay % 60'000 / 1'000);

  std::string text = "00:00:00";  // fits the small-string buffer: no allocation
  const auto put = [&text](std::size_t at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  put(0, hours);
  put(3, minutes);
  put(6, seconds);
  return text;
}

}  // namespace counting
