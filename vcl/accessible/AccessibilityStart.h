#pragma once
// What the layer does each time accessibility turns on (for the layer's own
// code; it includes Qt).
//
// Qt turns accessibility on when its AT-SPI bridge has found the bus, and
// sets the bridge up right after: each act runs once that is done, on the
// next turn of the event loop.

namespace vcl {

// Has act run each time accessibility turns on from now on; an act given
// again is not added twice.
void WhenAccessibilityStarts(void (*act)());

}  // namespace vcl
