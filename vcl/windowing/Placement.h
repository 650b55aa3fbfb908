#pragma once
// Layer-internal: where a window goes on a desktop of one or more monitors.
//
// A centred window is centred on the work area (the monitor less its panels)
// of the monitor the user is at: that of the window it belongs to, when it
// belongs to one, else the one under the pointer, else the primary. It
// stands whole on that monitor, never across a seam. When the monitors
// change, a window that is no longer whole on them is brought onto one.
//
// On X11 with several monitors the work area of each is worked out here
// from the panels (WorkAreaOf): X11's _NET_WORKAREA is one rectangle for the
// whole desktop, and Qt then reports every monitor whole.
//
// These are functions of what is known (PlacementFacts), kept apart from
// finding it (Screens.cpp asks Qt), so that every layout can be tried
// without a display. Rectangles are outer bounds, frame included, in desktop pixels.

#include <cstddef>
#include <optional>
#include <vector>

namespace vcl {

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

struct Monitor {
  Rect geometry;  // the whole monitor
  Rect workArea;  // less the panels that reserve room on it
  bool primary = false;
};

struct PlacementFacts {
  std::vector<Monitor> monitors;
  std::optional<Point> pointer;  // unknown on some platforms
  std::optional<Rect> owner;     // the window this one belongs to, when shown
  int width = 0;                 // the window's outer size
  int height = 0;
};

// What the window manager says of the panels on an X11 desktop.
struct Strut {
  // Room reserved along each edge of the root window (_NET_WM_STRUT_PARTIAL)
  int left = 0, right = 0, top = 0, bottom = 0;
  // and where along that edge, first and last pixel included.
  int leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
  int topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;
};

struct PanelFacts {
  // The work area of every monitor, as GNOME's window manager publishes them
  // (_GTK_WORKAREAS_D<desktop>); empty where it publishes none.
  std::vector<Rect> workAreas;
  std::vector<Strut> struts;  // of every managed window that has one
  int rootWidth = 0;          // the whole X screen
  int rootHeight = 0;
};

// The work area of a monitor: the published one that lies on it, else what
// the panels' struts leave of it. The whole monitor when they leave nothing.
Rect WorkAreaOf(const Rect& monitor, const PanelFacts& panels);

// The index in facts.monitors of the monitor to centre on: the one holding
// the most of the owner, else the one under the pointer, else the primary,
// else the first. None when there is no monitor.
std::optional<std::size_t> ChooseMonitor(const PlacementFacts& facts);

// The outer top-left of a window of the given outer size centred on the
// work area; one larger than the work area starts at its top or left edge,
// so that its title bar can be reached.
Point CentreIn(const Rect& workArea, int width, int height);

// Where a window with these outer bounds should move after the monitors
// changed, or none when it is whole on them already (straddling a seam is
// the user's choice and stays). A window partly on a monitor goes, by the
// shortest way, into the work area of the monitor that holds the most of
// it; one on none is centred on the primary's.
std::optional<Point> BringOnto(const std::vector<Monitor>& monitors, const Rect& window);

}  // namespace vcl
