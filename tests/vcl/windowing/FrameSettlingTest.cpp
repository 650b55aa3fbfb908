#include "vcl/windowing/FrameSettling.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/CaseNames.h"

namespace {

using vcl::FrameSettling;
using vcl::Margins;
using vcl::Rect;
using vcl::Reframed;

// The forms the sequences were seen with, as designed.
struct Design {
  Rect bounds;
  bool byClientSize;  // sized by ClientWidth and ClientHeight, not by outer size
  bool centred;
};
// The main window: 275 x 126 outside, centred.
constexpr Design kMain{{496, 188, 275, 126}, false, true};
// The About window: 257 x 87 inside, centred.
constexpr Design kAbout{{784, 182, 257, 87}, true, true};
// A form that stays where it was designed.
constexpr Design kPlaced{{496, 188, 275, 126}, false, false};

// One thing the window system reports, in order, and what the form does
// then: "-" for nothing; "centre WxH" or "apply L,T WxH" for new outer
// bounds, asked for; "take L,T WxH" for the window manager's bounds, taken
// as they stand; "user's L,T WxH" for bounds taken as the user's; each with
// the inner size that leaves.
struct Step {
  enum class Kind { ShownOrHidden, Frame, Expose, Geometry, Rescaling, Rescaled } kind;
  Margins frame;  // a frame as Qt reads it, with a frame, an expose or a rescale
  Rect inner;     // the inner area Qt reports after a move, resize or rescale
  std::string expected;
  bool maximized = false;  // with a frame or an expose: the window manager has maximized it
};

Step ShownOrHidden() {
  return Step{Step::Kind::ShownOrHidden, {}, {}, "-"};
}
Step Frame(int left, int top, int right, int bottom, std::string expected) {
  return Step{Step::Kind::Frame, {left, top, right, bottom}, {}, std::move(expected)};
}
Step Expose(int left, int top, int right, int bottom, std::string expected) {
  return Step{Step::Kind::Expose, {left, top, right, bottom}, {}, std::move(expected)};
}
Step Geometry(int left, int top, int width, int height, std::string expected) {
  return Step{Step::Kind::Geometry, {}, {left, top, width, height}, std::move(expected)};
}
// A frame read while the window manager has the window maximized.
Step MaximizedFrame(int left, int top, int right, int bottom, std::string expected) {
  Step step = Frame(left, top, right, bottom, std::move(expected));
  step.maximized = true;
  return step;
}
// The window's scale changed; then Qt has converted it to the new scale.
Step Rescaling() {
  return Step{Step::Kind::Rescaling, {}, {}, "-"};
}
Step Rescaled(Margins frame, Rect inner, std::string expected) {
  return Step{Step::Kind::Rescaled, frame, inner, std::move(expected)};
}

// The window shown, framed by openbox's 1 px border and 20 px title bar
// (with what the form does then) and exposed: on screen, where the user can
// take it; then the rest.
std::vector<Step> OnScreenThen(std::string framed, std::vector<Step> rest) {
  std::vector<Step> steps{ShownOrHidden(), Frame(1, 20, 1, 1, std::move(framed)),
                          Expose(1, 20, 1, 1, "-")};
  steps.insert(steps.end(), rest.begin(), rest.end());
  return steps;
}

struct SequenceCase {
  const char* why;
  Design design;
  std::vector<Step> steps;
};

std::ostream& operator<<(std::ostream& out, const SequenceCase& c) {
  return out << c.why;
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Plays the form's part: it keeps the outer bounds the settling gives it
// (a centred form's place is Placement's, so it is left as it stands), and
// asks for their inner size unless they are the window manager's.
class FrameSequence : public ::testing::TestWithParam<SequenceCase> {
 protected:
  std::string Play(const Step& step) {
    const bool centred = GetParam().design.centred;
    switch (step.kind) {
      case Step::Kind::ShownOrHidden:
        settling_.LeftScreen();
        return "-";
      case Step::Kind::Frame:
        settling_.SizedByWindowManager(step.maximized);
        return Apply(settling_.FrameRead(step.frame, bounds_, centred));
      case Step::Kind::Expose:
        settling_.SizedByWindowManager(step.maximized);
        return Apply(settling_.Exposed(step.frame, bounds_, centred));
      case Step::Kind::Geometry:
        if (const auto outer = settling_.GeometryReported(step.inner, bounds_)) {
          bounds_ = *outer;
          return "user's " + Place() + " " + Sizes();
        }
        return "-";
      case Step::Kind::Rescaling:
        settling_.Rescaling();
        return "-";
      case Step::Kind::Rescaled:
        return Apply(settling_.Rescaled(step.frame, step.inner, bounds_));
    }
    return "?";
  }

  std::string Apply(const std::optional<Reframed>& reframed) {
    if (!reframed) {
      return "-";
    }
    bounds_ = reframed->bounds;
    if (reframed->take) {
      return "take " + Place() + " " + Sizes();
    }
    settling_.Asked(settling_.ClientWidth(bounds_.width), settling_.ClientHeight(bounds_.height));
    return reframed->centre ? "centre " + Sizes() : "apply " + Place() + " " + Sizes();
  }

  std::string Place() const {
    return std::to_string(bounds_.left) + "," + std::to_string(bounds_.top);
  }
  std::string Sizes() const {
    return Size(bounds_.width, bounds_.height) + " (" +
           Size(settling_.ClientWidth(bounds_.width), settling_.ClientHeight(bounds_.height)) +
           " inside)";
  }

  FrameSettling settling_;
  Rect bounds_;
};

TEST_P(FrameSequence, SettlesAsDesigned) {
  const SequenceCase& c = GetParam();
  bounds_ = c.design.bounds;
  // Before any frame the inner size is the outer one.
  settling_.KeepClientWidth(c.design.byClientSize);
  settling_.KeepClientHeight(c.design.byClientSize);
  // Made at its designed size: asked for before it is first shown.
  settling_.Asked(bounds_.width, bounds_.height);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    EXPECT_EQ(Play(c.steps[i]), c.steps[i].expected) << "step " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(
    FrameSettling, FrameSequence,
    ::testing::Values(
        // Taken for a window still off screen, the move counted for nothing,
        // and About opened on the monitor the main window had left.
        SequenceCase{
            "a frame read after the first expose leaves the window on screen",
            kMain,
            {ShownOrHidden(), Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"),
             Expose(1, 20, 1, 1, "-"), Frame(4, 24, 4, 4, "centre 275x126 (267x98 inside)"),
             Geometry(704, 524, 267, 98, "user's 700,500 275x126 (267x98 inside)")}},
        SequenceCase{
            "openbox reads a passing frame before its own: the latest centres About",
            kAbout,
            {ShownOrHidden(), Frame(0, 0, 0, 0, "-"),
             Frame(0, 0, 2, 21, "centre 259x108 (257x87 inside)"),
             Frame(1, 20, 1, 1, "centre 259x108 (257x87 inside)"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{
            "openbox reads a passing frame before its own: the main window keeps "
            "its outer size",
            kMain,
            {ShownOrHidden(), Frame(0, 0, 2, 21, "centre 275x126 (273x105 inside)"),
             Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"), Expose(1, 20, 1, 1, "-")}},
        // Read from a 1 x 1 frame window around About's inner area at 1,20.
        SequenceCase{
            "a negative frame while the window is framed is no report",
            kAbout,
            {ShownOrHidden(), Frame(1, 20, -257, -106, "-"),
             Frame(1, 20, 1, 1, "centre 259x108 (257x87 inside)"), Expose(1, 20, 1, 1, "-")}},
        // A frame negative at the left or the top alone, which no window
        // manager tried here sends: taken, About would be 255 x 108 and the
        // main window 277 x 105 inside.
        SequenceCase{
            "a frame negative at the left while the window is framed is no report",
            kAbout,
            {ShownOrHidden(), Frame(-3, 20, 1, 1, "-"),
             Frame(1, 20, 1, 1, "centre 259x108 (257x87 inside)"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{
            "a frame negative at the left leaves the main window's inner size",
            kMain,
            {ShownOrHidden(), Frame(-3, 20, 1, 1, "-"),
             Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{
            "a frame negative at the top while the window is framed is no report",
            kMain,
            {ShownOrHidden(), Frame(1, -20, 1, 1, "-"),
             Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{"a frame negative at the left once on screen is no new theme's", kAbout,
                     OnScreenThen("centre 259x108 (257x87 inside)", {Frame(-3, 20, 1, 1, "-")})},
        SequenceCase{"an empty frame while the window is framed again is no report",
                     kAbout,
                     {ShownOrHidden(), Frame(1, 20, 1, 1, "centre 259x108 (257x87 inside)"),
                      Expose(1, 20, 1, 1, "-"), ShownOrHidden(), ShownOrHidden(),
                      Frame(0, 0, 0, 0, "-"), Frame(1, 20, 1, 1, "-"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{"Weston reports no frame: the window stays as shown and is the user's",
                     kMain,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Geometry(300, 200, 275, 126, "user's 300,200 275x126 (275x126 inside)")}},
        // KWin: the window framed (its inner area shifted by the frame)
        // before its frame is told, then the frame.
        SequenceCase{"the place reported before the frame is known is not the user's move",
                     kMain,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Geometry(497, 206, 275, 126, "user's 497,206 275x126 (275x126 inside)"),
                      Frame(1, 18, 1, 1, "centre 275x126 (273x107 inside)")}},
        SequenceCase{"the place reported before the frame is known leaves a placed window "
                     "where it was",
                     kPlaced,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Geometry(497, 206, 275, 126, "user's 497,206 275x126 (275x126 inside)"),
                      Frame(1, 18, 1, 1, "apply 496,188 275x126 (273x107 inside)")}},
        // KWin on a busy machine, About: a passing frame, the window shown
        // in the real one, then the real one told.
        SequenceCase{"the place reported between a passing frame and the real one is not "
                     "the user's move",
                     kAbout,
                     {ShownOrHidden(), Frame(0, 0, 2, 21, "centre 259x108 (257x87 inside)"),
                      Expose(0, 0, 2, 21, "-"),
                      Geometry(785, 202, 257, 87, "user's 785,202 259x108 (257x87 inside)"),
                      Frame(1, 20, 1, 1, "centre 259x108 (257x87 inside)")}},
        SequenceCase{"a move before the frame is known that the frame does not explain is "
                     "the user's",
                     kMain,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Geometry(822, 514, 275, 126, "user's 822,514 275x126 (275x126 inside)"),
                      Frame(0, 37, 0, 0, "apply 822,514 275x126 (275x89 inside)")}},
        SequenceCase{"a frame reported only after the first expose still centres the window",
                     kMain,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Frame(0, 37, 0, 0, "centre 275x126 (275x89 inside)")}},
        // The answer carries the inner size the window had before the frame
        // came out of it; taken for the user's, the window stayed 37 px taller.
        SequenceCase{"mutter answers an older resize before the first expose",
                     kMain,
                     {ShownOrHidden(), Frame(0, 37, 0, 0, "centre 275x126 (275x89 inside)"),
                      Geometry(496, 225, 275, 126, "-"), Expose(0, 37, 0, 0, "-"),
                      Geometry(496, 225, 275, 89, "user's 496,188 275x126 (275x89 inside)")}},
        SequenceCase{
            "a placeholder size while the window is framed is not the user's",
            kMain,
            {ShownOrHidden(), Geometry(0, 0, 1, 1, "-"),
             Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"), Expose(1, 20, 1, 1, "-")}},
        SequenceCase{
            "the user drags and resizes the window once it is on screen", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(601, 421, 273, 105, "user's 600,401 275x126 (273x105 inside)"),
                          Geometry(601, 421, 300, 150,
                                   "user's 600,401 302x171 (300x150 inside)")})},
        SequenceCase{"shown again, the window is not the user's until exposed again", kMain,
                     OnScreenThen("centre 275x126 (273x105 inside)",
                                  {ShownOrHidden(), ShownOrHidden(), Frame(1, 20, 1, 1, "-"),
                                   Geometry(601, 421, 273, 105, "-"), Expose(1, 20, 1, 1, "-"),
                                   Geometry(601, 421, 273, 105,
                                            "user's 600,401 275x126 (273x105 inside)")})},
        SequenceCase{
            "a new theme's frame later keeps the outer size where the user put it", kPlaced,
            OnScreenThen("apply 496,188 275x126 (273x105 inside)",
                         {Geometry(601, 421, 273, 105, "user's 600,401 275x126 (273x105 inside)"),
                          Frame(4, 24, 4, 4, "apply 600,401 275x126 (267x98 inside)")})},
        SequenceCase{"a new theme's frame later keeps About's inner size, centred again", kAbout,
                     OnScreenThen("centre 259x108 (257x87 inside)",
                                  {Frame(4, 24, 4, 4, "centre 265x115 (257x87 inside)")})},
        SequenceCase{
            "a new theme's frame later leaves a centred window where the user put it", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(601, 421, 273, 105, "user's 600,401 275x126 (273x105 inside)"),
                          Frame(4, 24, 4, 4, "apply 600,401 275x126 (267x98 inside)")})},
        // openbox keeps the frame's outer corner and moves the inner area by
        // the change of frame before it tells the new frame.
        SequenceCase{
            "a new theme's frame told after the window moved in it leaves the window where "
            "the user put it",
            kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(121, 110, 273, 105, "user's 120,90 275x126 (273x105 inside)"),
                          Geometry(124, 114, 273, 105, "user's 123,94 275x126 (273x105 inside)"),
                          Frame(4, 24, 4, 4, "apply 120,90 275x126 (267x98 inside)")})},
        SequenceCase{
            "a new theme's frame later leaves About's inner size where the user put it", kAbout,
            OnScreenThen("centre 259x108 (257x87 inside)",
                         {Geometry(601, 421, 257, 87, "user's 600,401 259x108 (257x87 inside)"),
                          Frame(4, 24, 4, 4, "apply 600,401 265x115 (257x87 inside)")})},
        SequenceCase{
            "resized only, a centred window is centred again by a new theme's frame", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(497, 208, 300, 150, "user's 496,188 302x171 (300x150 inside)"),
                          Frame(4, 24, 4, 4, "centre 302x171 (294x143 inside)")})},
        SequenceCase{
            "moved by the user and shown again, a centred window is centred again", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(601, 421, 273, 105, "user's 600,401 275x126 (273x105 inside)"),
                          ShownOrHidden(), ShownOrHidden(),
                          Frame(4, 24, 4, 4, "centre 275x126 (267x98 inside)")})},
        SequenceCase{"moved to a monitor of another scale, a centred window stays there when a "
                     "new theme's frame comes",
                     kMain,
                     {ShownOrHidden(), Frame(1, 20, 1, 5, "centre 275x126 (273x101 inside)"),
                      Expose(1, 20, 1, 5, "-"),
                      Geometry(2601, 420, 273, 101, "user's 2600,400 275x126 (273x101 inside)"),
                      Rescaling(), Geometry(2601, 420, 137, 51, "-"),
                      Rescaled({1, 10, 1, 3}, {2261, 210, 137, 51},
                               "apply 2260,200 275x126 (273x113 inside)"),
                      Expose(1, 10, 1, 3, "-"),
                      Geometry(2261, 210, 273, 113, "user's 2260,200 275x126 (273x113 inside)"),
                      Frame(2, 12, 2, 2, "apply 2260,200 275x126 (271x112 inside)")}},
        // openbox with scales 1 and 2 (QT_SCREEN_SCALE_FACTORS="1;2"), the
        // window moved by the window manager to 2600,400 on the right
        // monitor and back to 300,300 on the left: Qt converts the window
        // in two steps, its old size in device pixels first at the old place.
        SequenceCase{
            "dragged to a monitor of twice the scale and back, the window keeps its size "
            "where the user put it",
            kMain,
            {ShownOrHidden(), Frame(1, 20, 1, 5, "centre 275x126 (273x101 inside)"),
             Expose(1, 20, 1, 5, "-"),
             Geometry(2601, 420, 273, 101, "user's 2600,400 275x126 (273x101 inside)"), Rescaling(),
             Geometry(2601, 420, 137, 51, "-"), Geometry(2261, 210, 137, 51, "-"),
             Rescaled({1, 10, 1, 3}, {2261, 210, 137, 51},
                      "apply 2260,200 275x126 (273x113 inside)"),
             Frame(1, 10, 1, 3, "-"), Expose(1, 10, 1, 3, "-"),
             Geometry(2261, 210, 273, 113, "user's 2260,200 275x126 (273x113 inside)"),
             Geometry(1110, 160, 273, 113, "user's 1109,150 275x126 (273x113 inside)"), Rescaling(),
             Geometry(1110, 160, 546, 226, "-"), Geometry(301, 320, 546, 226, "-"),
             Rescaled({1, 20, 1, 5}, {301, 320, 546, 226},
                      "apply 300,300 275x126 (273x101 inside)"),
             Frame(1, 20, 1, 5, "-"), Expose(1, 20, 1, 5, "-")}},
        // The same with scales 1 and 1.5: Qt reports the size asked for at
        // 1.5 a pixel short, rounded to device pixels and back.
        SequenceCase{
            "dragged to a monitor of scale 1.5 and back, the window keeps its size whole",
            kMain,
            {ShownOrHidden(), Frame(1, 20, 1, 5, "centre 275x126 (273x101 inside)"),
             Expose(1, 20, 1, 5, "-"),
             Geometry(2601, 420, 273, 101, "user's 2600,400 275x126 (273x101 inside)"), Rescaling(),
             Geometry(2601, 420, 182, 67, "-"),
             Rescaled({1, 13, 1, 3}, {2261, 210, 182, 67},
                      "apply 2260,197 275x126 (273x110 inside)"),
             Expose(1, 13, 1, 3, "-"),
             Geometry(2261, 210, 273, 109, "user's 2260,197 275x126 (273x110 inside)"),
             Geometry(2401, 310, 273, 109, "user's 2400,297 275x126 (273x110 inside)"), Rescaling(),
             Geometry(2401, 310, 410, 164, "-"), Geometry(301, 320, 410, 164, "-"),
             Rescaled({1, 20, 1, 5}, {301, 320, 410, 164},
                      "apply 300,300 275x126 (273x101 inside)")}},
        SequenceCase{"hidden before Qt has converted it to a new scale, the window is the user's "
                     "again once shown",
                     kMain,
                     {ShownOrHidden(), Frame(1, 20, 1, 5, "centre 275x126 (273x101 inside)"),
                      Expose(1, 20, 1, 5, "-"), Rescaling(), ShownOrHidden(), ShownOrHidden(),
                      Expose(1, 20, 1, 5, "-"),
                      Geometry(601, 421, 273, 101, "user's 600,401 275x126 (273x101 inside)")}},
        // i3 tiles the window as it maps it and tells no frame (the form's
        // window reads none then).
        SequenceCase{"tiled before the first expose, the window keeps the tile and asks for "
                     "nothing",
                     kMain,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Geometry(2, 18, 796, 580, "-"),
                      Expose(0, 0, 0, 0, "take 2,18 796x580 (796x580 inside)"),
                      Frame(0, 0, 0, 0, "-"), Expose(0, 0, 0, 0, "-"),
                      Geometry(2, 18, 796, 546, "user's 2,18 796x546 (796x546 inside)")}},
        // A tiling manager that tells its frame refuses the request the
        // frame brings, and answers with the tile.
        SequenceCase{
            "a refused request before the first expose: the tile stands, and a new "
            "frame goes around it",
            kMain,
            {ShownOrHidden(), Geometry(2, 18, 796, 580, "-"),
             Frame(2, 18, 2, 2, "centre 275x126 (271x106 inside)"), Geometry(2, 18, 796, 580, "-"),
             Expose(2, 18, 2, 2, "take 0,0 800x600 (796x580 inside)"), Frame(2, 18, 2, 2, "-"),
             Frame(4, 24, 4, 4, "take -2,-6 804x608 (796x580 inside)")}},
        SequenceCase{
            "a refused request once on screen is taken as the user's", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(2, 18, 796, 580, "user's 1,-2 798x601 (796x580 inside)"),
                          Expose(1, 20, 1, 1, "-")})},
        // i3 again, About floating: i3 puts the frame it tells nothing of
        // where the inner area was asked to be.
        SequenceCase{"exposed elsewhere than asked, with no frame told, the window is asked "
                     "there once more",
                     kAbout,
                     {ShownOrHidden(), Frame(0, 0, 0, 0, "-"), Geometry(786, 200, 257, 87, "-"),
                      Expose(0, 0, 0, 0, "centre 257x87 (257x87 inside)"), Expose(0, 0, 0, 0, "-"),
                      Geometry(784, 182, 257, 87, "user's 784,182 257x87 (257x87 inside)")}},
        // A placeholder or an older answer is no size given (see above);
        // reported after the form's latest request, a size it never asked
        // for is.
        SequenceCase{"maximized as it maps, the window takes the size given",
                     kMain,
                     {ShownOrHidden(), Frame(1, 20, 1, 1, "centre 275x126 (273x105 inside)"),
                      Geometry(1, 20, 798, 579, "-"),
                      Expose(1, 20, 1, 1, "take 0,0 800x600 (798x579 inside)")}},
        SequenceCase{"maximized and restored, the window returns to the size it had", kMain,
                     OnScreenThen("centre 275x126 (273x105 inside)",
                                  {Geometry(1, 20, 798, 579, "user's 0,0 800x600 (798x579 inside)"),
                                   Geometry(497, 208, 273, 105,
                                            "user's 496,188 275x126 (273x105 inside)")})},
        // openbox takes its border away as it maximizes the window, and puts
        // it back as it restores it; the frame may come before the size or
        // after it. Keeping the outer size, the window asked for more than
        // the screen, and openbox took that for a restore.
        SequenceCase{
            "maximized, its border taken away, the window keeps the size given", kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {Geometry(0, 19, 1024, 749, "user's -1,-1 1026x770 (1024x749 inside)"),
                          MaximizedFrame(0, 19, 0, 0, "take 0,0 1024x768 (1024x749 inside)"),
                          MaximizedFrame(0, 19, 0, 0, "-"),
                          Frame(1, 20, 1, 1, "take -1,-1 1026x770 (1024x749 inside)")})},
        SequenceCase{
            "maximized, the border taken away before the size comes, nothing is "
            "asked for",
            kMain,
            OnScreenThen("centre 275x126 (273x105 inside)",
                         {MaximizedFrame(0, 19, 0, 0, "take 497,189 273x124 (273x105 inside)"),
                          Geometry(0, 19, 1024, 749, "user's 0,0 1024x768 (1024x749 inside)"),
                          Geometry(497, 208, 273, 105,
                                   "user's 497,189 273x124 (273x105 inside)")})},
        // KWin 6 takes its 1 px border away as it maximizes the window, and
        // restoring it gives back the border and the size the window had,
        // in either order. Asked for its outer size then, the window stayed
        // maximized, or came back 2 x 1 px short.
        SequenceCase{"restored, the border back before the size, the window returns to the "
                     "size it had",
                     kMain,
                     {ShownOrHidden(), Frame(1, 36, 1, 1, "centre 275x126 (273x89 inside)"),
                      Expose(1, 36, 1, 1, "-"),
                      Geometry(0, 36, 1280, 764, "user's -1,0 1282x801 (1280x764 inside)"),
                      MaximizedFrame(0, 36, 0, 0, "take 0,0 1280x800 (1280x764 inside)"),
                      Frame(1, 36, 1, 1, "take -1,0 1282x801 (1280x764 inside)"),
                      Geometry(503, 373, 273, 89, "user's 502,337 275x126 (273x89 inside)"),
                      Frame(1, 36, 1, 1, "-")}},
        SequenceCase{
            "restored, the size back before the border, the window returns to the "
            "size it had",
            kMain,
            {ShownOrHidden(), Frame(1, 36, 1, 1, "centre 275x126 (273x89 inside)"),
             Expose(1, 36, 1, 1, "-"),
             Geometry(0, 36, 1280, 764, "user's -1,0 1282x801 (1280x764 inside)"),
             MaximizedFrame(0, 36, 0, 0, "take 0,0 1280x800 (1280x764 inside)"),
             Geometry(503, 373, 273, 89, "user's 503,337 273x125 (273x89 inside)"),
             Frame(1, 36, 1, 1, "take 502,337 275x126 (273x89 inside)"), Expose(1, 36, 1, 1, "-")}},
        SequenceCase{"dragged to a monitor of twice the scale, About keeps its inner size",
                     kAbout,
                     {ShownOrHidden(), Frame(1, 20, 1, 5, "centre 259x112 (257x87 inside)"),
                      Expose(1, 20, 1, 5, "-"),
                      Geometry(2601, 420, 257, 87, "user's 2600,400 259x112 (257x87 inside)"),
                      Rescaling(), Geometry(2601, 420, 129, 44, "-"),
                      Rescaled({1, 10, 1, 3}, {2261, 210, 129, 44},
                               "apply 2260,200 259x100 (257x87 inside)"),
                      Frame(1, 10, 1, 3, "-")}}),
    testing_support::NamedByWhy());

}  // namespace
