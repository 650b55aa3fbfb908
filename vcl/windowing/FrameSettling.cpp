#include "vcl/windowing/FrameSettling.h"

#include <algorithm>
#include <cstdlib>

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

void FrameSettling::Asked(int clientWidth, int clientHeight) {
  // Each size once, the latest last: a window taken to and fro between
  // monitors of two scales all day asks for the same two again and again.
  const Size size{clientWidth, clientHeight};
  asked_.erase(std::remove(asked_.begin(), asked_.end(), size), asked_.end());
  asked_.push_back(size);
  reported_.reset();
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
  // First on screen at a size the form never asked for: the window
  // manager's. It stands where it is, in the frame as Qt reads it now, and
  // the form asks for nothing; the user's moves and resizes follow.
  const bool firstExposed = exposed && !onScreen_;
  onScreen_ = onScreen_ || exposed;
  if (firstExposed && reported_ &&
      std::find(asked_.begin(), asked_.end(), Size{reported_->width, reported_->height}) ==
          asked_.end()) {
    if (IsReport(frame)) {
      frame_ = frame;
      stage_ = Stage::Framed;
    } else if (stage_ == Stage::Unplaced) {
      stage_ = Stage::Guessed;
    }
    lastMove_.reset();
    imposed_ = true;
    return Reframed{Rect{reported_->left - frame_.left, reported_->top - frame_.top,
                         OuterWidth(reported_->width), OuterHeight(reported_->height)},
                    false, true};
  }
  if ((imposed_ || ((sizedByWindowManager_ || restoring_) && onScreen_)) && IsReport(frame) &&
      frame != frame_) {
    // A new frame around a size the window manager gave: the inner area
    // stays as it was given, and the frame goes around it. Restoring, the
    // window manager gives back the size the window had, before the frame
    // or after it: asked for the outer size kept, KWin 6 ended the window
    // at the maximized size, or 2 x 1 px short.
    restoring_ = false;
    const Rect inner{outer.left + frame_.left, outer.top + frame_.top, ClientWidth(outer.width),
                     ClientHeight(outer.height)};
    frame_ = frame;
    return Reframed{Rect{inner.left - frame_.left, inner.top - frame_.top, OuterWidth(inner.width),
                         OuterHeight(inner.height)},
                    false, true};
  }
  if (!IsReport(frame) || frame == frame_) {
    // Shown with no frame reported: some window managers report none at all
    // (Weston), so the window stays as it is. One that reports its frame
    // later still gets placed then.
    if (exposed && stage_ == Stage::Unplaced) {
      stage_ = Stage::Guessed;
      // Where it tells no frame, i3 puts the frame it draws where the inner
      // area was asked to be; asked once more, it takes the place as the
      // inner area's.
      if (!IsReport(frame) && reported_ &&
          (reported_->left != outer.left || reported_->top != outer.top)) {
        return Reframed{outer, centred};
      }
    }
    return std::nullopt;
  }
  // The frame comes out of the designed outer size (or adds to a designed
  // inner size), and a centred window is centred with it, unless the user
  // has moved it. Qt can read a frame that is not the final one while the
  // window is being framed (seen: 0,0,2,21 before openbox's 1,20,1,1), so
  // the latest report decides. A move reported before it is the window
  // manager framing the window where it was, if that is where the new frame
  // puts it: KWin shifts the inner area by the frame before it tells the
  // frame, and openbox by the change of frame when its theme changes.
  Point place{outer.left, outer.top};
  if (lastMove_ && lastMove_->to.x - frame.left == lastMove_->from.x &&
      lastMove_->to.y - frame.top == lastMove_->from.y) {
    place = lastMove_->from;
    userPlaced_ = lastMove_->userPlacedBefore;
    lastMove_.reset();
  }
  const int clientWidth = ClientWidth(outer.width);
  const int clientHeight = ClientHeight(outer.height);
  frame_ = frame;
  stage_ = Stage::Framed;
  const int width = keepClientWidth_ ? OuterWidth(clientWidth) : outer.width;
  const int height = keepClientHeight_ ? OuterHeight(clientHeight) : outer.height;
  return Reframed{Rect{place.x, place.y, width, height}, centred && !userPlaced_};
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
  reported_ = inner;
  if (stage_ == Stage::Unplaced || !onScreen_ || rescaling_) {
    return std::nullopt;
  }
  // At a scale of 1.5 Qt rounds the size asked for to device pixels and
  // back, and reports it a pixel short (110 high asked, 109 reported):
  // taken for the user's, the window came back to scale 1 a pixel short.
  // A size within a pixel of the one last asked for is that one.
  Size size{inner.width, inner.height};
  if (!asked_.empty() && std::abs(size.width - asked_.back().width) <= 1 &&
      std::abs(size.height - asked_.back().height) <= 1) {
    size = asked_.back();
  }
  const Rect reported{inner.left - frame_.left, inner.top - frame_.top, OuterWidth(size.width),
                      OuterHeight(size.height)};
  if (reported.left != outer.left || reported.top != outer.top) {
    lastMove_ = Move{Point{outer.left, outer.top}, Point{inner.left, inner.top}, userPlaced_};
    userPlaced_ = true;
  }
  return reported;
}

}  // namespace vcl
