#pragma once
// Layer-internal: where a widget stands in its window, kept between the
// changes that can move it.
//
// Each tick, a time label asks which window it is in, where it stands there
// and whether the area it changed shows whole. Worked out each time, that
// walks the label's parents and the children of each: a few dozen widgets,
// each on memory of its own that nothing else in the tick reads, fetched
// again every second. The answers are kept instead until any widget of the
// program moves or resizes, is shown or hidden, raised or lowered, changes
// its parent, or gains or loses a child: an event filter on the application
// counts those changes, and the first answer after one is worked out again.

#include <QPoint>
#include <cstdint>

class QRect;
class QWidget;

namespace vcl {

// Where one widget stands; it lives no longer than the widget.
class WindowPlace {
 public:
  explicit WindowPlace(const QWidget& widget) : widget_(widget) {}

  // The widget's window.
  QWidget* Window();

  // Where the widget's top left is in its window.
  QPoint Offset();

  // Whether area (in the widget's coordinates) shows whole in its window:
  // inside each of its parents, under no sibling above it or above one of
  // its parents.
  bool ShowsWhole(const QRect& area);

 private:
  void Refresh();

  const QWidget& widget_;
  std::uint64_t changes_ = 0;  // the count of changes when last worked out
  QWidget* window_ = nullptr;
  QPoint offset_;
  bool wholeShows_ = false;  // the whole of the widget shows
};

}  // namespace vcl
