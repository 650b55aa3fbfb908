/*
 * Integer geometry for placing windows on a desktop of several monitors: the area panels leave
 * free, the monitor to open on, the centred position, and the move that brings a stray window
 * back. The functions keep no state and work from the rectangles passed in, which must share one
 * desktop coordinate system. Most decisions rest on Overlap, which measures shared area, and on
 * Within, which clamps a position along one axis.
 */
#include "vcl/windowing/Placement.h"

#include <algorithm>

namespace vcl {

namespace {

// Rectangles that are apart give a negative width or height and ones that only touch give zero;
// both count as no overlap. The product is widened before multiplying so that large areas don't
// overflow int.
long long Overlap(const Rect& a, const Rect& b) {
  const int width = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  const int height = std::min(a.top + a.height, b.top + b.height) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? static_cast<long long>(width) * height : 0;
}

// Left and top edges belong to the area, right and bottom ones don't: of two monitors meeting at x
// = 1920, only the right one holds a point there.
bool Holds(const Rect& area, const Point& point) {
  return point.x >= area.left && point.x < area.left + area.width && point.y >= area.top &&
         point.y < area.top + area.height;
}

// The monitor holding the most of the window; none when it is on none.
std::optional<std::size_t> MostOf(const std::vector<Monitor>& monitors, const Rect& window) {
  std::optional<std::size_t> best;
  long long bestArea = 0;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const long long area = Overlap(monitors[i].geometry, window);
    // Strictly greater, so a tie goes to the earlier monitor and one with no overlap is never
    // chosen.
    if (area > bestArea) {
      best = i;
      bestArea = area;
    }
  }
  return best;
}

std::size_t Primary(const std::vector<Monitor>& monitors) {
  const auto primary = std::find_if(monitors.begin(), monitors.end(),
                                    [](const Monitor& monitor) { return monitor.primary; });
  // Falls back to index 0 when no monitor is marked primary, so callers must rule out an empty
  // list first.
  return primary == monitors.end() ? 0 : static_cast<std::size_t>(primary - monitors.begin());
}

// The nearest start along one axis that keeps a length inside [start,
// start + room); the start itself when it does not fit.
int Within(int position, int length, int start, int room) {
  // A length of 300 at 1800 in a room of 1920 from 0 moves to 1620. A length of 2000 would give
  // -80, and the outer max brings it back to 0.
  return std::max(start, std::min(position, start + room - length));
}

Rect Intersection(const Rect& a, const Rect& b) {
  const int left = std::max(a.left, b.left);
  const int top = std::max(a.top, b.top);
  const int right = std::min(a.left + a.width, b.left + b.width);
  const int bottom = std::min(a.top + a.height, b.top + b.height);
  return Rect{left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The rectangle a strut reserves along one edge, from its depth and the
// first and last pixel along the edge.
Rect Span(int left, int top, int width, int height) {
  // A strut whose end lies before its start gets size zero here, overlaps nothing and is ignored.
  return Rect{left, top, std::max(0, width), std::max(0, height)};
}

}  // namespace

// Prefers a published work area, then works one out from the struts, and gives the whole monitor
// when those leave nothing.
Rect WorkAreaOf(const Rect& monitor, const PanelFacts& panels) {
  // Published areas come in the window manager's order of monitors, not
  // ours: the one that lies on this monitor is its own.
  const Rect* published = nullptr;
  long long publishedOverlap = 0;
  for (const Rect& area : panels.workAreas) {
    if (const long long overlap = Overlap(area, monitor); overlap > publishedOverlap) {
      published = &area;
      publishedOverlap = overlap;
    }
  }
  if (published != nullptr) {
    // Clipped because a published area may span several monitors.
    return Intersection(*published, monitor);
  }
  int left = monitor.left;
  int top = monitor.top;
  int right = monitor.left + monitor.width;
  int bottom = monitor.top + monitor.height;
  // Start and end pixels are both inclusive, hence the + 1: 0 to 1919 is 1920 pixels. Struts on
  // the same edge are not added up; the deepest one decides.
  for (const Strut& strut : panels.struts) {
    // A strut counts on the monitors it reaches into.
    if (strut.top > 0 &&
        Overlap(Span(strut.topStartX, 0, strut.topEndX - strut.topStartX + 1, strut.top), monitor) >
            0) {
      top = std::max(top, strut.top);
    }
    if (strut.bottom > 0 && Overlap(Span(strut.bottomStartX, panels.rootHeight - strut.bottom,
                                         strut.bottomEndX - strut.bottomStartX + 1, strut.bottom),
                                    monitor) > 0) {
      // Bottom struts are measured from the root's lower edge: with a root 1440 high, a strut of
      // 40 starts at 1400. A monitor ending at 1080 doesn't reach it and keeps its full height.
      bottom = std::min(bottom, panels.rootHeight - strut.bottom);
    }
    if (strut.left > 0 &&
        Overlap(Span(0, strut.leftStartY, strut.left, strut.leftEndY - strut.leftStartY + 1),
                monitor) > 0) {
      left = std::max(left, strut.left);
    }
    if (strut.right > 0 && Overlap(Span(panels.rootWidth - strut.right, strut.rightStartY,
                                        strut.right, strut.rightEndY - strut.rightStartY + 1),
                                   monitor) > 0) {
      right = std::min(right, panels.rootWidth - strut.right);
    }
  }
  if (right <= left || bottom <= top) {
    return monitor;
  }
  return Rect{left, top, right - left, bottom - top};
}

std::optional<std::size_t> ChooseMonitor(const PlacementFacts& facts) {
  if (facts.monitors.empty()) {
    return std::nullopt;
  }
  // An owner that lies on no monitor doesn't decide; the choice passes to the pointer, then to the
  // primary monitor.
  if (facts.owner) {
    if (const auto monitor = MostOf(facts.monitors, *facts.owner)) {
      return monitor;
    }
  }
  if (facts.pointer) {
    for (std::size_t i = 0; i < facts.monitors.size(); ++i) {
      if (Holds(facts.monitors[i].geometry, *facts.pointer)) {
        return i;
      }
    }
  }
  return Primary(facts.monitors);
}

// A window of 800 by 600 in a 1920 by 1040 area at 0,0 lands at 560,220. One 2000 wide would start
// at -40, so Within puts it at 0 and its left edge stays reachable.
Point CentreIn(const Rect& workArea, int width, int height) {
  const int left = workArea.left + (workArea.width - width) / 2;
  const int top = workArea.top + (workArea.height - height) / 2;
  return Point{Within(left, width, workArea.left, workArea.width),
               Within(top, height, workArea.top, workArea.height)};
}

// An empty result means the window should stay where it is.
std::optional<Point> BringOnto(const std::vector<Monitor>& monitors, const Rect& window) {
  if (monitors.empty()) {
    return std::nullopt;
  }
  long long shown = 0;
  for (const Monitor& monitor : monitors) {
    shown += Overlap(monitor.geometry, window);
  }
  // The sum lets a window straddling two monitors count as fully shown. Whole monitors are
  // measured here, not work areas, so a window partly under a panel isn't moved.
  if (shown >= static_cast<long long>(window.width) * window.height) {
    return std::nullopt;
  }
  const auto target = MostOf(monitors, window);
  if (!target) {
    return CentreIn(monitors[Primary(monitors)].workArea, window.width, window.height);
  }
  // Each axis is clamped separately, so the window moves no further than needed; one larger than
  // the work area is aligned to its left or top edge.
  const Rect& area = monitors[*target].workArea;
  return Point{Within(window.left, window.width, area.left, area.width),
               Within(window.top, window.height, area.top, area.height)};
}

}  // namespace vcl
