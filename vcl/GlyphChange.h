#pragma once
// Decides which glyphs of a line of text must be drawn again when its text
// changes: those that are not the same glyph at the same place in both
// lines (no Qt). A time label that goes from "00:00:09" to "00:00:10"
// repaints two digits, not eight.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vcl {

// One glyph of a line and where it starts, in pixels from the line's start.
struct PlacedGlyph {
  std::uint32_t glyph = 0;
  double x = 0;
  int character = 0;  // which of its font's laid-out characters it draws
};

// The glyphs that changed: before[first, endBefore) went, after[first,
// endAfter) came; the glyphs ahead of first and those after the ends are
// the same in both lines at the same places. Nothing changed when both
// ranges are empty.
struct ChangedGlyphs {
  std::size_t first = 0;
  std::size_t endBefore = 0;
  std::size_t endAfter = 0;

  bool operator==(const ChangedGlyphs&) const = default;
};

ChangedGlyphs GlyphsToRedraw(std::span<const PlacedGlyph> before,
                             std::span<const PlacedGlyph> after);

}  // namespace vcl
