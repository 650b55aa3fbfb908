#pragma once
// Layer-internal: the desktop's monitors as Qt and the window manager
// report them, gathered for the decisions of Placement.h, and the one
// watcher of their changes for the whole application.
//
// A QScreen is one monitor. With several monitors Qt's X11 platform reports
// each one whole as its available area (X11's own work area is one
// rectangle for the whole desktop, of no use there), so their work areas
// are worked out from the panels (X11.h). Only X11 tells a program where
// the pointer is, and not through Xwayland.

#include <functional>
#include <optional>

#include "vcl/windowing/Placement.h"

class QScreen;

namespace vcl {

// The monitor to centre a window of this outer size on: the one the user is
// at, given the window it belongs to, when that is shown (ChooseMonitor).
// Null when there is none.
QScreen* ScreenUserIsAt(const std::optional<Rect>& owner, int width, int height);

// The outer top-left of a window of this outer size centred on screen's
// work area; none unless screen is one of the desktop's now.
std::optional<Point> CentredOn(const QScreen* screen, int width, int height);

// Where a window with these outer bounds goes after the monitors changed;
// none when it is whole on them (BringOnto).
std::optional<Point> BroughtOntoMonitors(const Rect& window);

// While it exists, tells of the monitors' changes: changed once for all the
// signals of one change (a monitor switched off, added or rearranged, a
// panel that came or went), after they have all arrived; removed at once
// when a monitor goes, before Qt forgets it. One watcher of Qt's signals
// serves every MonitorWatch of the application.
class MonitorWatch {
 public:
  MonitorWatch(std::function<void()> changed, std::function<void(const QScreen*)> removed);
  ~MonitorWatch();
  MonitorWatch(const MonitorWatch&) = delete;
  MonitorWatch& operator=(const MonitorWatch&) = delete;

  void Changed() const { changed_(); }
  void Removed(const QScreen* screen) const { removed_(screen); }

 private:
  std::function<void()> changed_;
  std::function<void(const QScreen*)> removed_;
};

}  // namespace vcl
