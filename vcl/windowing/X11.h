#pragma once
// Layer-internal: everything the layer asks an X11 server itself, through
// libxcb (Qt's X11 platform stands on the same library). Elsewhere the layer
// asks Qt.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "vcl/windowing/Placement.h"

class QWidget;

namespace vcl {

// Whether an X server accepts a connection on display (as DISPLAY names
// it): a real connection, so that an unreachable or unauthorised display is
// caught too. Asked before Qt opens any platform.
bool XDisplayAnswers(const std::string& display);

// What the window manager says of the panels on the desktop, for working
// out each monitor's work area (see Placement.h). None unless Qt runs on
// X11.
std::optional<PanelFacts> ReadX11Panels();

// Whether the window manager tells the frames it draws (_NET_FRAME_EXTENTS).
// One that does not (i3) leaves Qt to guess the frame from the windows
// around the program's, and takes a position asked for as the inner area's,
// not the frame's. True unless Qt runs on X11.
bool X11WindowManagerTellsFrames();

// Whether the window manager has maximized window (either way) or made it
// full screen, as its _NET_WM_STATE says now. None unless Qt runs on X11.
std::optional<bool> X11SizedByWindowManager(const QWidget& window);

// While it exists, calls noticed from Qt's handling of every property notice
// for window's X11 window: the window manager sets _NET_FRAME_EXTENTS there
// when it frames the window, and Qt rereads the frame then but tells no one.
// And refused from Qt's handling of every synthetic ConfigureNotify for it:
// the window manager's answer to a request it did not grant (i3 answers so
// for a tiled window), which Qt 6 takes in but reports to no one when the
// size it gives is the one Qt last reported. Nothing comes unless Qt runs on
// X11.
class X11WindowNotices {
 public:
  X11WindowNotices(const QWidget& window, std::function<void()> noticed,
                   std::function<void()> refused);
  ~X11WindowNotices();
  X11WindowNotices(const X11WindowNotices&) = delete;
  X11WindowNotices& operator=(const X11WindowNotices&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace vcl
