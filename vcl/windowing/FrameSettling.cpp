#include "vcl/windowing/FrameSettling.h"

#include <algorithm>

namespace vcl {

namespace {

// While a window is being framed, Qt may read an empty frame or, from a
// frame window still being built, a negative one: neither is a report.
bool IsReport(const Margins& frame) {
  return frame != Margins{} && frame.left >= 0 && frame.top >= 0 && frame.right >= 0 &&
         frame.bottom >= 0;
}

}  // namespace

int FrameSettling::ClientWidth(int outerWidth) const {
  return std::max(0, outerWidth - frame_.left - frame_.right);
}

int FrameSettling::ClientHeight(int outerHeight) const {
  return std::max(0, outerHeight - frame_.top - frame_.bottom);
}

int FrameSettling::OuterWidth(int clientWidth) const {
  return std::max(0, clientWidth) + frame_.left + frame_.right;
}

int FrameSettling::OuterHeight(int clientHeight) const {
  return std::max(0, clientHeight) + frame_.top + frame_.bottom;
}

std::optional<Reframed> FrameSettling::FrameRead(const Margins& frame, const Rect& outer,
                                                 bool centred) {
  return Read(frame, false, outer, centred);
}

std::optional<Reframed> FrameSettling::Exposed(const Margins& frame, const Rect& outer,
                                               bool centred) {
  return Read(frame, true, outer, centred);
}

std::optional<Reframed> FrameSettling::Read(const Margins& frame, bool exposed, const Rect& outer,
                                            bool centred) {
  onScreen_ = onScreen_ || exposed;
  if (!IsReport(frame) || frame == frame_) {
    // Shown with no frame reported: some window managers report none at all
    // (Weston), so the window stays as it is. One that reports its frame
    // later still gets placed then.
    if (exposed && stage_ == Stage::Unplaced) {
      stage_ = Stage::Guessed;
    }
    return std::nullopt;
  }
  // The frame comes out of the designed outer size (or adds to a designed
  // inner size), and a centred window is centred with it. Qt can read a
  // frame that is not the final one while the window is being framed (seen:
  // 0,0,2,21 before openbox's 1,20,1,1), so the latest report decides.
  // FIXME: a centred window the user has moved should stay where the user
  // put it when a later frame comes (a new theme). Telling the user's move
  // from the window manager's first placing of the window is not done yet:
  // under KWin on a busy machine, a place reported between a passing frame
  // and the real one was taken for the user's, and About stayed a title bar
  // below the centre.
  const int clientWidth = ClientWidth(outer.width);
  const int clientHeight = ClientHeight(outer.height);
  frame_ = frame;
  stage_ = Stage::Framed;
  const int width = keepClientWidth_ ? OuterWidth(clientWidth) : outer.width;
  const int height = keepClientHeight_ ? OuterHeight(clientHeight) : outer.height;
  return Reframed{Rect{outer.left, outer.top, width, height}, centred};
}

std::optional<Reframed> FrameSettling::Rescaled(const Margins& frame, const Rect& inner,
                                                const Rect& outer) {
  rescaling_ = false;
  if (stage_ == Stage::Unplaced || !onScreen_) {
    return std::nullopt;  // the frame, when it comes, settles the window
  }
  // The inner size in the form's own pixels, whatever their scale, and the
  // frame as Qt converts it to the new scale: the window manager draws it
  // in device pixels.
  const int clientWidth = ClientWidth(outer.width);
  const int clientHeight = ClientHeight(outer.height);
  if (IsReport(frame)) {
    frame_ = frame;
  }
  const int width = keepClientWidth_ ? OuterWidth(clientWidth) : outer.width;
  const int height = keepClientHeight_ ? OuterHeight(clientHeight) : outer.height;
  return Reframed{Rect{inner.left - frame_.left, inner.top - frame_.top, width, height}, false};
}

std::optional<Rect> FrameSettling::GeometryReported(const Rect& inner, const Rect& outer) {
  // Until the frame is settled and the window is on screen, what Qt reports
  // is the window on its way to being framed (its size may even be a
  // placeholder), or the window manager's answer to an earlier request:
  // under load mutter was seen answering a resize the program had already
  // replaced, and taking that for the user's would keep the window a title
  // bar taller than designed. The designed bounds stand.
  // Moved to a monitor of another scale, Qt converts the window's geometry
  // keeping its size in device pixels (at twice the scale, half the size),
  // and in two steps (the size first, at the old place): none of it is the
  // user's.
  if (stage_ == Stage::Unplaced || !onScreen_ || rescaling_) {
    return std::nullopt;
  }
  const Rect reported{inner.left - frame_.left, inner.top - frame_.top,
                      inner.width + frame_.left + frame_.right,
                      inner.height + frame_.top + frame_.bottom};
  return reported;
}

}  // namespace vcl
