/*
 * Table-driven tests for the arithmetic that places windows on monitors. One suite feeds the
 * monitor picked by ChooseMonitor into CentreIn, the second checks where BringOnto moves a window
 * once the set of monitors has changed, and the third checks the work area that WorkAreaOf derives
 * from published areas and panel struts. The same two monitors, 1920x1080 beside 1680x1050, appear
 * in all three suites: their different heights and the seam at x = 1920 make an answer computed
 * for the wrong monitor come out as a different number. Each case carries a text that is printed
 * when it fails.
 */
#include "vcl/windowing/Placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "support/CaseNames.h"

namespace vcl {
// Has to live in namespace vcl: GoogleTest finds PrintTo by argument-dependent lookup, so one in
// the unnamed namespace below would not be picked up for a vcl::Point. It has external linkage, so
// a second definition in the same test binary would clash at link time.
void PrintTo(const Point& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}
}  // namespace vcl

namespace {

using vcl::Monitor;
using vcl::PlacementFacts;
using vcl::Point;
using vcl::Rect;

// A laptop's monitor on the left, an external one on the right (the primary,
// and a little lower), as on the desk the fault was found at.
constexpr Rect kLeft{0, 0, 1920, 1080};
// Covers columns 1920 to 3599 and rows 0 to 1049. Rows 1050 to 1079 beneath it are on the X screen
// but on no monitor, and some cases below aim exactly there.
constexpr Rect kRight{1920, 0, 1680, 1050};

// Without a panel the work area is the geometry itself, so the same rectangle is passed twice.
Monitor Plain(Rect geometry, bool primary = false) {
  return Monitor{geometry, geometry, primary};
}
// A monitor with a panel along its top edge (GNOME's top bar) or, with a
// negative height, along its bottom (KDE's panel).
Monitor Panelled(Rect geometry, int panel, bool primary = false) {
  // Only the work area shrinks; the geometry is handed on untouched, since the monitor still
  // reaches under its panel.
  Rect area = geometry;
  // A top panel pushes the area down as well as shortening it, while a bottom panel only shortens
  // it. For kRight, 40 gives top 40 and height 1010, and -44 gives top 0 and height 1006.
  if (panel > 0) {
    area.top += panel;
  }
  area.height -= panel > 0 ? panel : -panel;
  return Monitor{geometry, area, primary};
}

// The primary is second in the list here, so that "the primary" and "the first" are different
// answers. kTwoLeftPrimary flips the flag to show that the choice follows it and not the position.
const std::vector<Monitor> kTwo = {Plain(kLeft), Plain(kRight, true)};
const std::vector<Monitor> kTwoLeftPrimary = {Plain(kLeft, true), Plain(kRight)};

// The main window's and the About window's outer sizes under openbox.
constexpr int kMainWidth = 275, kMainHeight = 126;
constexpr int kAboutWidth = 259, kAboutHeight = 108;

// An empty pointer means its position is unknown, and an empty owner means the window has none. An
// empty expected value means that no place can be given at all.
struct CentreCase {
  const char* why;
  std::vector<Monitor> monitors;
  std::optional<Point> pointer;
  std::optional<Rect> owner;
  int width, height;
  std::optional<Point> expected;
};

// GoogleTest prints a parameter through this operator, so a failure names the case by its text
// instead of dumping the struct's bytes. It must stay in the same namespace as the struct to be
// found.
std::ostream& operator<<(std::ostream& out, const CentreCase& c) {
  return out << c.why;
}

class Centring : public ::testing::TestWithParam<CentreCase> {};

// Runs both steps in sequence: the chosen index selects a monitor from the case's own list, and
// the window is centred in that monitor's work area, not in its geometry.
TEST_P(Centring, LandsOnTheMonitorTheUserIsAt) {
  const CentreCase& c = GetParam();
  const PlacementFacts facts{c.monitors, c.pointer, c.owner, c.width, c.height};
  std::optional<Point> place;
  // The index is used only when there is one; with no monitors, place stays empty and must equal
  // an empty expected value.
  if (const auto monitor = vcl::ChooseMonitor(facts)) {
    place = vcl::CentreIn(c.monitors[*monitor].workArea, c.width, c.height);
  }
  EXPECT_EQ(place, c.expected);
}

// Halves are rounded down. A 275x126 window on the right monitor lands at x = 1920 + (1680 - 275)
// / 2 = 2622 and y = (1050 - 126) / 2 = 462. The order of preference is owner, pointer, primary,
// first monitor. A straddling owner counts for the monitor holding more of it: at x = 1800 it has
// 120 px on the left and 155 on the right, at x = 1700 it has 220 and 55. A window too large in
// one direction is pinned to the area's start in that direction only, hence (0, 490) for 2000x100.
INSTANTIATE_TEST_SUITE_P(
    Placement, Centring,
    ::testing::Values(
        CentreCase{"single monitor centred as ever",
                   {Plain({0, 0, 1024, 768}, true)},
                   Point{10, 10},
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{374, 321}},
        CentreCase{"single monitor with a panel centred on its work area",
                   {Panelled({0, 0, 1024, 768}, 32, true)},
                   std::nullopt,
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{374, 337}},
        CentreCase{"pointer on the left monitor", kTwo, Point{100, 900}, std::nullopt, kMainWidth,
                   kMainHeight, Point{822, 477}},
        CentreCase{"pointer on the right monitor", kTwo, Point{3599, 0}, std::nullopt, kMainWidth,
                   kMainHeight, Point{2622, 462}},
        CentreCase{"pointer on the first pixel of the right monitor", kTwo, Point{1920, 500},
                   std::nullopt, kMainWidth, kMainHeight, Point{2622, 462}},
        CentreCase{"unknown pointer takes the primary", kTwo, std::nullopt, std::nullopt,
                   kMainWidth, kMainHeight, Point{2622, 462}},
        CentreCase{"unknown pointer takes the primary when it is the left", kTwoLeftPrimary,
                   std::nullopt, std::nullopt, kMainWidth, kMainHeight, Point{822, 477}},
        CentreCase{"pointer below the shorter monitor takes the primary", kTwoLeftPrimary,
                   Point{3000, 1070}, std::nullopt, kMainWidth, kMainHeight, Point{822, 477}},
        CentreCase{"no primary takes the first",
                   {Plain(kLeft), Plain(kRight)},
                   std::nullopt,
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{822, 477}},
        CentreCase{"owner on the right wins over the pointer on the left", kTwo, Point{100, 100},
                   Rect{2622, 462, kMainWidth, kMainHeight}, kAboutWidth, kAboutHeight,
                   Point{2630, 471}},
        CentreCase{"owner on the left wins over the primary", kTwo, std::nullopt,
                   Rect{10, 10, kMainWidth, kMainHeight}, kAboutWidth, kAboutHeight,
                   Point{830, 486}},
        CentreCase{"owner straddling with most of it on the right", kTwo, Point{100, 100},
                   Rect{1800, 400, kMainWidth, kMainHeight}, kAboutWidth, kAboutHeight,
                   Point{2630, 471}},
        CentreCase{"owner straddling with most of it on the left", kTwo, Point{3000, 100},
                   Rect{1700, 400, kMainWidth, kMainHeight}, kAboutWidth, kAboutHeight,
                   Point{830, 486}},
        CentreCase{"owner on no monitor leaves it to the pointer", kTwo, Point{100, 100},
                   Rect{5000, 400, kMainWidth, kMainHeight}, kAboutWidth, kAboutHeight,
                   Point{830, 486}},
        CentreCase{"panel on the left monitor only moves nothing on the right",
                   {Panelled(kLeft, 32), Plain(kRight, true)},
                   Point{2000, 10},
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{2622, 462}},
        CentreCase{"panel on the left monitor centres on what is left of it",
                   {Panelled(kLeft, 32), Plain(kRight, true)},
                   Point{10, 1000},
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{822, 493}},
        CentreCase{"bottom panel on the right monitor",
                   {Plain(kLeft), Panelled(kRight, -44, true)},
                   std::nullopt,
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   Point{2622, 440}},
        CentreCase{"window larger than the work area starts at its corner",
                   {Plain(kLeft), Panelled(kRight, 40, true)},
                   std::nullopt,
                   std::nullopt,
                   2000,
                   1200,
                   Point{1920, 40}},
        CentreCase{"window wider than the work area only", kTwo, Point{10, 10}, std::nullopt, 2000,
                   100, Point{0, 490}},
        CentreCase{"window as large as the work area fills it", kTwo, Point{10, 10}, std::nullopt,
                   1920, 1080, Point{0, 0}},
        CentreCase{"no monitor at all",
                   {},
                   Point{10, 10},
                   std::nullopt,
                   kMainWidth,
                   kMainHeight,
                   std::nullopt}),
    testing_support::NamedByWhy());

// Here an empty expected value means "do not move the window", which covers both a window that is
// fine where it is and a list without monitors.
struct OntoCase {
  const char* why;
  std::vector<Monitor> monitors;
  Rect window;
  std::optional<Point> expected;
};

std::ostream& operator<<(std::ostream& out, const OntoCase& c) {
  return out << c.why;
}

class MonitorsChanged : public ::testing::TestWithParam<OntoCase> {};

// The window's size is never part of the answer: only a new top left corner is compared.
TEST_P(MonitorsChanged, LeaveTheWindowWholeOnOne) {
  const OntoCase& c = GetParam();
  EXPECT_EQ(vcl::BringOnto(c.monitors, c.window), c.expected);
}

// The desk after the right monitor is switched off; what remains has to be the primary.
const std::vector<Monitor> kLeftOnly = {Plain(kLeft, true)};

// A window that still touches a monitor is shifted just far enough: x = 1894 becomes 1920 - 275 =
// 1645, and y = 1000 on the right monitor becomes 1050 - 126 = 924, with the other coordinate
// kept. One that touches none, at x = 2601, is centred afresh. Ending flush with the edge counts
// as whole: 1645 + 275 = 1920 and 954 + 126 = 1080. Straddling is left alone because the two
// monitors together show all of the window.
INSTANTIATE_TEST_SUITE_P(
    Placement, MonitorsChanged,
    ::testing::Values(
        // openbox moves a window of a monitor switched off to 26 px inside
        // the one left.
        OntoCase{"window mostly beyond the edge comes in whole", kLeftOnly,
                 Rect{1894, 420, kMainWidth, kMainHeight}, Point{1645, 420}},
        OntoCase{"window left on no monitor is centred on the primary", kLeftOnly,
                 Rect{2601, 420, kMainWidth, kMainHeight}, Point{822, 477}},
        OntoCase{"window whole on a monitor stays", kLeftOnly,
                 Rect{1645, 954, kMainWidth, kMainHeight}, std::nullopt},
        OntoCase{"window straddling two monitors stays", kTwo,
                 Rect{1800, 400, kMainWidth, kMainHeight}, std::nullopt},
        OntoCase{"window below the shorter monitor comes up", kTwo,
                 Rect{2000, 1000, kMainWidth, kMainHeight}, Point{2000, 924}},
        OntoCase{"window over the top edge comes below the panel",
                 {Panelled(kLeft, 32, true)},
                 Rect{500, -50, kMainWidth, kMainHeight},
                 Point{500, 32}},
        OntoCase{"window wider than the monitor starts at its left edge", kLeftOnly,
                 Rect{100, 100, 2000, 300}, Point{0, 100}},
        OntoCase{"no monitor at all", {}, Rect{100, 100, kMainWidth, kMainHeight}, std::nullopt}),
    testing_support::NamedByWhy());

// Both monitors are judged against the same panel facts, so each case also states what the panel
// must not do to the other monitor.
struct WorkAreaCase {
  const char* why;
  vcl::PanelFacts panels;
  Rect expectedLeft;
  Rect expectedRight;
};

std::ostream& operator<<(std::ostream& out, const WorkAreaCase& c) {
  return out << c.why;
}

class WorkArea : public ::testing::TestWithParam<WorkAreaCase> {};

TEST_P(WorkArea, IsWhatThePanelsOnTheMonitorLeave) {
  const WorkAreaCase& c = GetParam();
  EXPECT_EQ(vcl::WorkAreaOf(kLeft, c.panels), c.expectedLeft);
  EXPECT_EQ(vcl::WorkAreaOf(kRight, c.panels), c.expectedRight);
}

// Leaves the published areas empty so that the struts decide. The X screen is the box around both
// monitors: 1920 + 1680 = 3600 wide and as high as the taller one, 1080.
vcl::PanelFacts Struts(std::vector<vcl::Strut> struts) {
  return vcl::PanelFacts{{}, std::move(struts), 3600, 1080};
}

// The span is inclusive at both ends: 0 to 1919 covers the left monitor exactly, and 1920 would
// already be the right one's first column.
vcl::Strut TopOf(int height, int firstX, int lastX) {
  vcl::Strut strut;
  strut.top = height;
  strut.topStartX = firstX;
  strut.topEndX = lastX;
  return strut;
}

// A bottom panel on the right monitor, which ends 30 px above the bottom of
// the X screen: its strut counts from the screen's edge.
vcl::Strut BottomOfRight(int height) {
  vcl::Strut strut;
  // For a 44 px panel this is 30 + 44 = 74, and 1080 - 74 = 1006 is the row where the right
  // monitor's work area has to end.
  strut.bottom = 1080 - 1050 + height;
  strut.bottomStartX = 1920;
  strut.bottomEndX = 3599;
  return strut;
}

// The conditional expressions choose which member is assigned to, so one function serves both
// edges. The rows are inclusive, like the columns in TopOf.
vcl::Strut Side(bool left, int width, int firstY, int lastY) {
  vcl::Strut strut;
  (left ? strut.left : strut.right) = width;
  (left ? strut.leftStartY : strut.rightStartY) = firstY;
  (left ? strut.leftEndY : strut.rightEndY) = lastY;
  return strut;
}

// Struts count from the edge of the X screen: the 50 px one on the right leaves 3600 - 50 - 1920 =
// 1630 of the right monitor's width. A top strut of 2000 would use up all 1080 rows, so the whole
// monitor is expected instead. In the case with published areas, the 24 px strut is there to be
// ignored; had it been used, the left area would start at 24 and not at 32.
INSTANTIATE_TEST_SUITE_P(
    Placement, WorkArea,
    ::testing::Values(
        WorkAreaCase{"no panel leaves each monitor whole", Struts({}), kLeft, kRight},
        WorkAreaCase{"top panel on the left monitor only", Struts({TopOf(32, 0, 1919)}),
                     Rect{0, 32, 1920, 1048}, kRight},
        WorkAreaCase{"top panel on the right monitor only", Struts({TopOf(27, 1920, 3599)}), kLeft,
                     Rect{1920, 27, 1680, 1023}},
        WorkAreaCase{"bottom panel on the right monitor only", Struts({BottomOfRight(44)}), kLeft,
                     Rect{1920, 0, 1680, 1006}},
        WorkAreaCase{"a panel on each monitor", Struts({TopOf(32, 0, 1919), BottomOfRight(44)}),
                     Rect{0, 32, 1920, 1048}, Rect{1920, 0, 1680, 1006}},
        WorkAreaCase{"panel across both monitors", Struts({TopOf(24, 0, 3599)}),
                     Rect{0, 24, 1920, 1056}, Rect{1920, 24, 1680, 1026}},
        WorkAreaCase{"side panels at the outer edges",
                     Struts({Side(true, 60, 0, 1079), Side(false, 50, 0, 1049)}),
                     Rect{60, 0, 1860, 1080}, Rect{1920, 0, 1630, 1050}},
        WorkAreaCase{"a strut that leaves nothing is not believed", Struts({TopOf(2000, 0, 1919)}),
                     kLeft, kRight},
        WorkAreaCase{"published areas win, whatever their order",
                     vcl::PanelFacts{{Rect{1920, 0, 1680, 1006}, Rect{0, 32, 1920, 1048}},
                                     {TopOf(24, 0, 3599)},
                                     3600,
                                     1080},
                     Rect{0, 32, 1920, 1048}, Rect{1920, 0, 1680, 1006}},
        // Believed only as far as its monitor reaches: a window placed in the
        // rest would start on the other monitor, or below the shorter one.
        WorkAreaCase{
            "a published area reaching past its monitor is cut to it",
            vcl::PanelFacts{{Rect{0, 32, 2000, 1048}, Rect{1900, 0, 1700, 1080}}, {}, 3600, 1080},
            Rect{0, 32, 1920, 1048}, Rect{1920, 0, 1680, 1050}}),
    testing_support::NamedByWhy());

}  // namespace
