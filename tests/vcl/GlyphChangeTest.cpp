// Which glyphs a change of a line's text redraws.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "vcl/GlyphChange.h"

namespace {

using vcl::ChangedGlyphs;
using vcl::PlacedGlyph;

// A line of one-pixel-wide glyphs named by letters, each at its index
// unless moved by the offsets ('+': half a pixel to the right).
std::vector<PlacedGlyph> Line(const std::string& glyphs, const std::string& moved = "") {
  std::vector<PlacedGlyph> line;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    // The offsets may be shorter than the line: glyphs past their end, or under any character but
    // '+', stay at their index.
    const double shift = i < moved.size() && moved[i] == '+' ? 0.5 : 0;
    // Whole and half pixels are exact in a double, so equal places compare equal without a
    // tolerance.
    line.push_back({static_cast<std::uint32_t>(glyphs[i]), static_cast<double>(i) + shift});
  }
  return line;
}

struct Case {
  const char* why;
  std::vector<PlacedGlyph> before;
  std::vector<PlacedGlyph> after;
  // The first glyph that differs, then the end of the changed run in the old line and in the new,
  // both exclusive. The ends differ when the lengths do: "00" to "000" gives 2, 2, 3, nothing to
  // clear and one glyph to draw.
  ChangedGlyphs changed;
};

class GlyphChangeTest : public ::testing::TestWithParam<Case> {};

// The run is what remains between the common start and the common end, so it can hold glyphs that
// did not change: from "00:00:59" to "00:01:00" it is 4 to 8, with the colon at 5 inside it. A
// glyph that only moved counts as changed.
TEST_P(GlyphChangeTest, RedrawsWhatIsNotTheSameGlyphInTheSamePlace) {
  EXPECT_EQ(vcl::GlyphsToRedraw(GetParam().before, GetParam().after), GetParam().changed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphChangeTest,
    ::testing::Values(
        Case{"the same line", Line("00:00:05"), Line("00:00:05"), {8, 8, 8}},
        Case{"the last digit", Line("00:00:05"), Line("00:00:06"), {7, 8, 8}},
        Case{"two digits", Line("00:00:59"), Line("00:01:00"), {4, 8, 8}},
        Case{"a digit in the middle", Line("00:09:00"), Line("00:10:00"), {3, 5, 5}},
        Case{"glyphs after a change moved by kerning",
             Line("00:11:00"),
             Line("00:12:00", "     +++"),
             {4, 8, 8}},
        Case{"a glyph moved, none changed", Line("12"), Line("12", " +"), {1, 2, 2}},
        Case{"a longer line", Line("23:59:59"), Line("1 00:00:00"), {0, 8, 10}},
        Case{"a shorter line moved", Line("1 00:00"), Line("00:00", "+++++"), {0, 7, 5}},
        Case{"from nothing", Line(""), Line("00"), {0, 0, 2}},
        Case{"to nothing", Line("00"), Line(""), {0, 2, 0}},
        Case{"the same start, one more glyph", Line("00"), Line("000"), {2, 2, 3}}),
    testing_support::NamedByWhy());

}  // namespace
