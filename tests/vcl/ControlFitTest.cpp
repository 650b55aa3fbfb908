/*
 * Checks, from tables of plain numbers and without creating a widget, how a check mark is fitted
 * into its box and how an edit's text margins give way to its font. Each table row passes through
 * one parameterised test, which calls the function once and compares the whole result. The
 * printers come first, in the namespace of the types they print, so that a failed comparison shows
 * readable positions and sizes.
 */
#include "vcl/ControlFit.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/CaseNames.h"

namespace vcl {
// Google Test finds this by argument-dependent lookup, so it has to stay in namespace vcl beside
// Rect.
void PrintTo(const Rect& rect, std::ostream* out) {
  *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << " x " << rect.height;
}
void PrintTo(const VerticalMargins& margins, std::ostream* out) {
  *out << margins.top << " above, " << margins.bottom << " below";
}
}  // namespace vcl

namespace {

using vcl::Rect;
using vcl::VerticalMargins;

// The classic run box.
constexpr int kBoxWidth = 18;
// One pixel less than the width, so a square indicator that is too big is limited by the height:
// 22 x 22 becomes 17 x 17, not 18 x 18.
constexpr int kBoxHeight = 17;

struct IndicatorCase {
  const char* why;
  Rect style;  // the indicator the style asks for in the run box
  // Both sides shrink by the same factor, and the result is centred in height: 36 x 12 halves to
  // 18 x 6, with its top at (17 - 6) / 2 = 5. The left edge is kept as far as the box allows: 4
  // becomes 18 - 17 = 1 for a 17-px indicator, and -4 becomes 0.
  Rect expected;
};

std::ostream& operator<<(std::ostream& out, const IndicatorCase& c) {
  return out << c.why;
}

class IndicatorFit : public ::testing::TestWithParam<IndicatorCase> {};

// The four bounds hold for every row whatever it expects, so a mistyped expected rectangle that
// sticks out of the box fails too.
TEST_P(IndicatorFit, LiesWholeInsideTheBox) {
  const IndicatorCase& c = GetParam();
  const Rect fitted = vcl::IndicatorInBox(c.style, kBoxWidth, kBoxHeight);
  EXPECT_EQ(fitted, c.expected);
  EXPECT_GE(fitted.left, 0);
  EXPECT_GE(fitted.top, 0);
  EXPECT_LE(fitted.left + fitted.width, kBoxWidth);
  EXPECT_LE(fitted.top + fitted.height, kBoxHeight);
}

// The style's indicators as measured with Qt 6.4 in the run box.
INSTANTIATE_TEST_SUITE_P(
    ControlFit, IndicatorFit,
    ::testing::Values(
        IndicatorCase{"Fusion at 96 dpi fits and stands", {0, 1, 14, 14}, {0, 1, 14, 14}},
        IndicatorCase{"Windows at 96 dpi fits and stands", {0, 2, 13, 13}, {0, 2, 13, 13}},
        IndicatorCase{"one that fills the box exactly stands", {0, 0, 18, 17}, {0, 0, 18, 17}},
        IndicatorCase{
            "Adwaita's 22 px shrinks to the box's height", {0, -2, 22, 22}, {0, 0, 17, 17}},
        IndicatorCase{"Fusion unscaled at 144 dpi shrinks", {0, -2, 21, 21}, {0, 0, 17, 17}},
        IndicatorCase{"Fusion unscaled at 192 dpi shrinks", {0, -5, 28, 28}, {0, 0, 17, 17}},
        IndicatorCase{"Windows rounded down at 144 dpi shrinks", {0, -1, 19, 19}, {0, 0, 17, 17}},
        IndicatorCase{"a wide one keeps its shape", {0, 0, 36, 12}, {0, 5, 18, 6}},
        IndicatorCase{"one moved right stays as far right as the box allows",
                      {4, -2, 20, 20},
                      {1, 0, 17, 17}},
        IndicatorCase{
            "one too low, though small enough, is centred", {0, 6, 13, 13}, {0, 2, 13, 13}},
        IndicatorCase{
            "a right-to-left one at the right edge stays there", {-4, 1, 22, 22}, {0, 0, 17, 17}}),
    testing_support::NamedByWhy{});

struct MarginsCase {
  const char* why;
  VerticalMargins style;
  // Includes both margins: the text gets this less top and bottom.
  int contentsHeight;
  int fontHeight;
  // Margins shrink only by what the font lacks, and never below zero.
  VerticalMargins expected;
};

std::ostream& operator<<(std::ostream& out, const MarginsCase& c) {
  return out << c.why;
}

class TextMarginsFit : public ::testing::TestWithParam<MarginsCase> {};

// For margins of 2 and 2 in 13 px, the text has 9 px and the font needs 12, so 3 must go: 2 from
// the top, which takes the odd pixel, and 1 from below, leaving 0 and 1. Where one side has too
// little to give, the other gives the rest.
TEST_P(TextMarginsFit, LeaveTheFontsHeight) {
  const MarginsCase& c = GetParam();
  const VerticalMargins fitted = vcl::TextMarginsForFont(c.style, c.contentsHeight, c.fontHeight);
  EXPECT_EQ(fitted, c.expected);
}

// The 19-px name box with the 11-px font (12 px from ascent to descent).
INSTANTIATE_TEST_SUITE_P(
    ControlFit, TextMarginsFit,
    ::testing::Values(
        MarginsCase{"Fusion's none stand", {0, 0}, 17, 12, {0, 0}},
        MarginsCase{"margins that leave room stand", {2, 2}, 17, 12, {2, 2}},
        MarginsCase{"margins that leave exactly the height stand", {1, 0}, 13, 12, {1, 0}},
        // At the boundary: no style here leaves exactly one pixel short at
        // the DPIs tried, but another font or DPI can.
        MarginsCase{
            "margins on both sides that leave exactly the height stand", {2, 2}, 16, 12, {2, 2}},
        MarginsCase{"one pixel short gives it up from the top", {2, 2}, 15, 12, {1, 2}},
        MarginsCase{"one pixel short with none above gives it up below", {0, 2}, 13, 12, {0, 1}},
        MarginsCase{"Adwaita's 2 and 2 in 13 px give up 3", {2, 2}, 13, 12, {0, 1}},
        MarginsCase{"one side short, the other gives the rest", {0, 4}, 13, 12, {0, 1}},
        MarginsCase{"a box lower than the font keeps none", {2, 2}, 10, 12, {0, 0}},
        MarginsCase{"an even shortfall is shared", {3, 3}, 14, 12, {1, 1}}),
    testing_support::NamedByWhy{});

}  // namespace
