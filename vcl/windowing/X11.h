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

// While it exists, calls noticed from Qt's handling of every property notice
// for window's X11 window: the window manager sets _NET_FRAME_EXTENTS there
// when it frames the window, and Qt rereads the frame then but tells no one.
// Nothing comes unless Qt runs on X11.
class X11PropertyNotices {
 public:
  X11PropertyNotices(const QWidget& window, std::function<void()> noticed);
  ~X11PropertyNotices();
  X11PropertyNotices(const X11PropertyNotices&) = delete;
  X11PropertyNotices& operator=(const X11PropertyNotices&) = delete;

 private:
  class Filter;
  std::unique_ptr<Filter> filter_;
};

}  // namespace vcl
