/*
 * Integer arithmetic that fits a style's check box indicator and text margins to a box of fixed
 * pixels. Each function returns the style's own value when it already fits and computes a new one
 * only when it does not.
 */
#include "vcl/ControlFit.h"

#include <algorithm>

namespace vcl {

Rect IndicatorInBox(const Rect& indicator, int boxWidth, int boxHeight) {
  const bool inside = indicator.left >= 0 && indicator.top >= 0 &&
                      indicator.left + indicator.width <= boxWidth &&
                      indicator.top + indicator.height <= boxHeight;
  if (inside || indicator.width <= 0 || indicator.height <= 0) {
    return indicator;
  }
  // One scale for both sides, so that a square stays a square.
  const double scale =
      std::min({1.0, double(boxWidth) / indicator.width, double(boxHeight) / indicator.height});
  // The cast truncates, so rounding never exceeds the box. A 28 x 28 indicator in an 18 x 14 box
  // gets scale 0.5 and becomes 14 x 14, its left edge held within 0 to 4. One that merely lies off
  // the box keeps scale 1 and is only moved.
  const int width = std::max(0, int(indicator.width * scale));
  const int height = std::max(0, int(indicator.height * scale));
  const int left = std::clamp(indicator.left, 0, std::max(0, boxWidth - width));
  return Rect{left, (boxHeight - height) / 2, width, height};
}

VerticalMargins TextMarginsForFont(const VerticalMargins& style, int contentsHeight,
                                   int fontHeight) {
  const int missing = fontHeight - (contentsHeight - style.top - style.bottom);
  if (missing <= 0) {
    return style;
  }
  const int fromTop = (missing + 1) / 2;
  // Style margins 5 and 5 in 19 px leave 9; a 12-px font misses 3, so the top gives 2 and the
  // bottom 1, leaving 3 and 4.
  VerticalMargins fitted{style.top - fromTop, style.bottom - (missing - fromTop)};
  // What one side cannot give, the other gives.
  if (fitted.top < 0) {
    // The top is negative here, so adding it lowers the bottom: -2 and 5 become 0 and 3.
    fitted.bottom += fitted.top;
    fitted.top = 0;
  }
  if (fitted.bottom < 0) {
    fitted.top = std::max(0, fitted.top + fitted.bottom);
    fitted.bottom = 0;
  }
  return fitted;
}

}  // namespace vcl
