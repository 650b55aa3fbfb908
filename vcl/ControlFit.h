#pragma once
// Layer-internal: how a control's parts fit its designed box, whatever the
// style and the screen's DPI (no Qt).
//
// The boxes are the classic ones (a run box 18 x 17, a name box 19 high),
// but a style sizes its parts by itself: Adwaita's check box indicator is
// 22 px whatever the box, and with Qt's scaling turned off Fusion's and
// Windows' grow with the DPI (21 px at 144 dpi, 28 at 192) while the box
// keeps its pixels. Adwaita's text margins leave a 19-px name box 9 px for
// text 12 px high, so descenders are cut. These decide the parts' size from
// the box instead, where the style's do not fit; where they fit, the
// style's stand.

#include "vcl/windowing/Placement.h"

namespace vcl {

// The check box indicator the style asks for, made to fit a box of the
// given size: unchanged when it lies inside the box; else shrunk as a whole
// (its shape kept) to the largest that fits, at the style's left edge as far
// as the box allows, centred from top to bottom. Rectangles are in the
// box's own pixels.
Rect IndicatorInBox(const Rect& indicator, int boxWidth, int boxHeight);

struct VerticalMargins {
  int top = 0;
  int bottom = 0;
  bool operator==(const VerticalMargins&) const = default;
};

// The text margins above and below an edit box's text: the style's, made
// smaller where they would leave less than the font's height (ascent and
// descent) in the contents rectangle the style gives, each by half of what
// is missing (the top one by the odd pixel), never below none.
VerticalMargins TextMarginsForFont(const VerticalMargins& style, int contentsHeight,
                                   int fontHeight);

}  // namespace vcl
