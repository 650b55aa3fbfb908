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

class WindowPlace {
 public:
  // widget's window.
  QWidget* Window(const QWidget& widget);

  // Where widget's top left is in its window.
  QPoint Offset(const QWidget& widget);

  // Whether area (in widget's coordinates) shows whole in widget's window:
  // inside each of its parents, under no sibling above it or above one of
  // its parents.
  bool ShowsWhole(const QWidget& widget, const QRect& area);

 private:
  void Refresh(const QWidget& widget);

  std::uint64_t changes_ = 0;  // the count of changes when last worked out
  const QWidget* widget_ = nullptr;
  QWidget* window_ = nullptr;
  QPoint offset_;
  bool wholeShows_ = false;  // the whole of widget shows
};

}  // namespace vcl
