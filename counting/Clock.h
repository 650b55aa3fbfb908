#pragma once
// The clock that the counters read.
//
// It counts milliseconds since the machine started, suspended time included,
// and never jumps: setting the clock by hand or a daylight-saving change
// leaves running counters alone. Only differences of readings mean anything.

#include "counting/DayValue.h"

namespace counting {

// The current reading, to the millisecond.
DayValue ReadClock();

// The function ReadClock consults. Tests replace it with a clock they move by
// hand; the program never does.
using ClockSource = DayValue (*)();
ClockSource SetClockSource(ClockSource source);

}  // namespace counting
