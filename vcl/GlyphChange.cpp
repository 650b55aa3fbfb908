#include "vcl/GlyphChange.h"

#include <algorithm>

namespace vcl {

namespace {

bool Same(const PlacedGlyph& a, const PlacedGlyph& b) {
  return a.glyph == b.glyph && a.x == b.x;
}

}  // namespace

ChangedGlyphs GlyphsToRedraw(std::span<const PlacedGlyph> before,
                             std::span<const PlacedGlyph> after) {
  const std::size_t shorter = std::min(before.size(), after.size());
  std::size_t first = 0;
  while (first < shorter && Same(before[first], after[first])) {
    ++first;
  }
  // The same glyphs at the same places at the ends, never reaching back
  // past first.
  std::size_t endBefore = before.size();
  std::size_t endAfter = after.size();
  while (endBefore > first && endAfter > first &&
         Same(before[endBefore - 1], after[endAfter - 1])) {
    --endBefore;
    --endAfter;
  }
  return {first, endBefore, endAfter};
}

}  // namespace vcl
