#pragma once
// Layer-internal: a form's Qt window, the one door from the window system
// into a form.
//
// The window keeps nothing of the form's: it turns what Qt and the window
// manager do to it (a frame read, an expose, a move or resize, a close
// request, Esc, Tab) into calls of FormWindowEvents, and the form decides.
// Frames are read only while the window is shown: after the window
// manager's notice that it has framed the window (_NET_FRAME_EXTENTS on
// X11; Qt rereads the frame then but tells no one), when the window is
// shown (a platform that frames windows itself knows the frame already),
// and at each expose. Notices and exposes reach the form once Qt has
// handled them. A frame the window manager does not tell (no
// _NET_FRAME_EXTENTS on X11) is read as none. A request the window manager
// refuses, answering with the size the window keeps, resizes the widget to
// that size, as Qt does for a real resize. A change of the window's scale (it reached a monitor of
// another scale) is told at once, before Qt reports the window's geometry at
// the new scale, and again once Qt has.

#include "vcl/windowing/FrameSettling.h"
#include "vcl/windowing/Placement.h"

class QWidget;

namespace vcl {

class FormWindowEvents {
 public:
  // A frame as Qt reads it after the window manager may have framed the
  // window: its notice came, or the window was shown; sized: whether the
  // window manager has maximized the window or made it full screen, then.
  virtual void WindowFramed(const Margins& frame, bool sized) = 0;
  // The window is exposed (on screen), with the frame as Qt reads it then.
  virtual void WindowExposed(const Margins& frame, bool sized) = 0;
  // The window moved or resized; inner: its inner area on the desktop.
  virtual void WindowMoved(const Rect& inner) = 0;
  virtual void WindowResized(const Rect& inner) = 0;
  // The window's scale (device pixels to its own) changed; then Qt has
  // converted its geometry: the frame as Qt reads it and the inner area.
  virtual void WindowRescaling() = 0;
  virtual void WindowRescaled(const Margins& frame, const Rect& inner) = 0;
  // The window manager asks the window to close (its close button, Alt+F4).
  virtual void CloseRequested() = 0;
  // Esc without modifiers.
  virtual void EscPressed() = 0;
  // Tab (forward) or Shift+Tab: whether the form moved the focus.
  virtual bool TabPressed(bool forward) = 0;

 protected:
  virtual ~FormWindowEvents() = default;
};

// A new top-level widget, without a parent, that tells events what happens
// to it. events must outlive it.
QWidget* NewFormWindow(FormWindowEvents& events);

// Whether widget is the window of a form.
bool IsFormWindow(const QWidget* widget);

}  // namespace vcl
