#pragma once
// Layer-internal: how a form's bounds settle around the frame that the window
// manager gives its window.
//
// A form's Left, Top, Width and Height are its outer bounds, frame included,
// and the frame is known only once the window manager has framed the window.
// The form's window passes on what the window system reports, in the order
// it comes: a frame as Qt reads it (after the window manager's notice, or
// when the window is shown), an expose (the window is on screen), and every
// move or resize. Out come the bounds to apply, or to take as the user's:
//
// - A frame reported for the first time, or a new one later (a passing frame
//   read while the window is being framed, a new theme), comes out of the
//   outer size, or adds to the inner size where the form was designed by
//   ClientWidth or ClientHeight; a centred form is centred again with it, so
//   the latest report decides, until the user moves it: then it stays where
//   the user put it, until shown again. A move that the new frame explains
//   (the inner area shifted by it, from where the window stood) was the
//   window manager framing the window, not the user.
// - An empty or a negative frame is no report: Qt reads such frames from a
//   frame window still being built.
// - Exposed with no frame reported, the window is placed as it stands: some
//   window managers never report one (Weston). One that reports it later
//   still gets the window placed then.
// - A move or resize is the user's only once the window is placed and on
//   screen: before that it is the window on its way to being framed (its
//   size may be a placeholder), or the window manager's answer to an older
//   request of ours.
// - The size the window manager gives stands. Shown, the window is exposed
//   at the size it was given: where that is none the form asked for (a
//   tiling window manager's tile, a window maximized as it maps, a request
//   refused), the form takes it where it stands, frame and all, and asks for
//   nothing, nor when a new frame comes around it later; it is the window
//   manager's, as a later resize is the user's. A
//   size reported before the form's latest request is no answer to it (a
//   placeholder while the window is framed), and one the form asked for
//   earlier is an older answer (mutter, under load).
// - On a monitor of another scale (dragged there, or its monitor's scale
//   changed), the window keeps its size in pixels of the new scale where it
//   stands. Qt first reports it at the new scale with its old size in device
//   pixels (half as large at twice the scale): that is Qt's, not the user's.
//   At a scale of 1.5 Qt reports the size asked for a pixel short, rounded
//   to device pixels and back: a size within a pixel of the one last asked
//   for is that one, so that the window returns to scale 1 whole.
//
// The decisions are functions of the reports alone, kept apart from reading
// them (FormWindow.cpp), so that every sequence met on a desktop can be
// replayed without one. It knows no Qt.

#include <optional>
#include <vector>

#include "vcl/windowing/Placement.h"

namespace vcl {

// The frame around a window's inner area: its thickness on each side.
struct Margins {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Margins&) const = default;
};

// What a form does after its frame changed.
struct Reframed {
  Rect bounds;          // the outer bounds to apply: the place as it stands, the new size
  bool centre = false;  // a centred form: centre a window of that size on its monitor instead
  bool take = false;    // the window manager's bounds: take them as they stand, ask for none
};

class FrameSettling {
 public:
  // The frame as last reported: none (all zero) before the first report.
  const Margins& Frame() const { return frame_; }
  int ClientWidth(int outerWidth) const;
  int ClientHeight(int outerHeight) const;
  int OuterWidth(int clientWidth) const;
  int OuterHeight(int clientHeight) const;

  // Whether a new frame keeps the inner width (the form was sized by
  // ClientWidth) instead of the outer width; the same for the height.
  void KeepClientWidth(bool keep) { keepClientWidth_ = keep; }
  void KeepClientHeight(bool keep) { keepClientHeight_ = keep; }

  // Placed once: with a reported frame, or shown where none came.
  bool Placed() const { return stage_ != Stage::Unplaced; }

  // The window was shown or hidden: it is not on screen until next exposed,
  // and placed anew when shown.
  void LeftScreen() {
    onScreen_ = false;
    rescaling_ = false;
    userPlaced_ = false;
    lastMove_.reset();
    if (!asked_.empty()) {
      asked_.erase(asked_.begin(), asked_.end() - 1);
    }
    reported_.reset();
    imposed_ = false;
    restoring_ = false;
  }

  // Whether the window manager has maximized the window or made it full
  // screen, as a frame comes: a new frame then goes around the size it
  // gave (openbox takes its border away as it maximizes), and nothing is
  // asked for over it. So does the first new frame once it no longer has:
  // restoring the window, the window manager puts back the border with the
  // size it had (KWin 6 gives back its 1 px border, before that size or
  // after it).
  void SizedByWindowManager(bool sized) {
    restoring_ = (restoring_ || sizedByWindowManager_) && !sized;
    sizedByWindowManager_ = sized;
  }

  // The form asked the window system for this inner size (and so shows
  // the window at the size it last asked for).
  void Asked(int clientWidth, int clientHeight);

  // A frame as Qt reads it once the window manager may have framed the
  // window; outer: the form's bounds as they stand; centred: whether the
  // form is centred on its monitor. The bounds to apply, when it settles
  // the frame or changes it.
  std::optional<Reframed> FrameRead(const Margins& frame, const Rect& outer, bool centred);
  // The window is exposed: it is on screen, and the frame is as Qt reads it
  // now.
  std::optional<Reframed> Exposed(const Margins& frame, const Rect& outer, bool centred);
  // Qt reports the window's inner area after a move or resize; outer: the
  // form's bounds as they stand. The outer bounds to take as the user's, or
  // none.
  std::optional<Rect> GeometryReported(const Rect& inner, const Rect& outer);
  // The window's scale changed: until Rescaled, what Qt reports of its
  // geometry is its own conversion to the new scale.
  void Rescaling() { rescaling_ = true; }
  // Qt has converted the window to its new scale: frame as Qt reads it now,
  // inner its inner area now, outer the form's bounds as they stand. The
  // bounds to apply: the form's size at the new scale, where it stands.
  std::optional<Reframed> Rescaled(const Margins& frame, const Rect& inner, const Rect& outer);

 private:
  enum class Stage { Unplaced, Guessed, Framed };

  std::optional<Reframed> Read(const Margins& frame, bool exposed, const Rect& outer, bool centred);

  // A move of the window taken as the user's: the outer place it left, the
  // inner place it was reported at, and whether the user had placed the
  // window before it.
  struct Move {
    Point from;
    Point to;
    bool userPlacedBefore = false;
  };

  // The inner sizes asked for since shown, the latest last, and the inner
  // area reported since the latest of them.
  struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
  };
  std::vector<Size> asked_;
  std::optional<Rect> reported_;
  bool imposed_ = false;
  bool sizedByWindowManager_ = false;  // shown at a size of the window manager's, since last shown
  bool restoring_ = false;             // no longer maximized, with no new frame since

  Stage stage_ = Stage::Unplaced;
  Margins frame_;
  bool onScreen_ = false;  // exposed since last shown
  bool rescaling_ = false;
  bool userPlaced_ = false;  // moved by the user since last shown
  std::optional<Move> lastMove_;
  bool keepClientWidth_ = false;
  bool keepClientHeight_ = false;
};

}  // namespace vcl
