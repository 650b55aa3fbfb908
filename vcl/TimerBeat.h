#pragma once
// Layer-internal: when a timer's next tick falls on its beat (no Qt).
//
// A timer's beat is the instant it started (or took a new interval) and
// every whole number of intervals after it. A timer that rested and ticks
// again goes on on that beat, so that its ticks fall where they would have
// fallen had it ticked all along: its next tick is the first beat after now.
// Times are nanoseconds of one clock that never jumps back, so now is never
// before origin; the interval is above zero.

#include <cstdint>

namespace vcl {

constexpr std::int64_t NextBeat(std::int64_t origin, std::int64_t interval, std::int64_t now) {
  return origin + ((now - origin) / interval + 1) * interval;
}

}  // namespace vcl
