#include "vcl/WindowPlace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QRect>
#include <QWidget>

namespace vcl {

namespace {

// Changes of any widget that can change where a widget stands in its
// window, or what covers it, counted since the program started.
std::uint64_t placeChanges = 0;

// Counts them, for as long as its application lives.
class PlaceChanges final : public QObject {
 public:
  explicit PlaceChanges(QObject* application) : QObject(application) { watching = this; }
  ~PlaceChanges() override { watching = nullptr; }

  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::ZOrderChange:
      case QEvent::ParentChange:
      case QEvent::ChildAdded:
      case QEvent::ChildRemoved:
        ++placeChanges;
        break;
      default:
        break;
    }
    return false;
  }

  static inline PlaceChanges* watching = nullptr;
};

// The count so far. Watching starts with the first question, and again
// with the first after an application ended: nothing kept while no one
// watched is kept further. With no application, every answer is new.
std::uint64_t ChangesSoFar() {
  if (PlaceChanges::watching == nullptr) {
    ++placeChanges;
    QCoreApplication* application = QCoreApplication::instance();
    if (application != nullptr) {
      application->installEventFilter(new PlaceChanges(application));
    }
  }
  return placeChanges;
}

// Whether area of widget shows whole in its window, walking its parents
// and their children. (QWidget::visibleRegion() tells the same with
// regions, at several times the cost.)
bool WalkShowsWhole(const QWidget& widget, QRect area) {
  const QWidget* inner = &widget;
  while (!inner->isWindow()) {
    const QWidget* parent = inner->parentWidget();
    if (parent == nullptr) {
      return false;
    }
    area.translate(inner->pos());
    if (!parent->rect().contains(area)) {
      return false;
    }
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(inner) + 1; i < siblings.size(); ++i) {
      const QObject* sibling = siblings[i];
      if (sibling->isWidgetType()) {
        const auto* above = static_cast<const QWidget*>(sibling);
        if (!above->isWindow() && above->isVisible() && above->geometry().intersects(area)) {
          return false;
        }
      }
    }
    inner = parent;
  }
  return true;
}

}  // namespace

void WindowPlace::Refresh() {
  const std::uint64_t now = ChangesSoFar();
  if (now == changes_) {
    return;
  }
  changes_ = now;
  window_ = widget_.window();
  offset_ = widget_.mapTo(window_, QPoint(0, 0));
  wholeShows_ = WalkShowsWhole(widget_, widget_.rect());
}

QWidget* WindowPlace::Window() {
  Refresh();
  return window_;
}

QPoint WindowPlace::Offset() {
  Refresh();
  return offset_;
}

bool WindowPlace::ShowsWhole(const QRect& area) {
  Refresh();
  return (wholeShows_ && widget_.rect().contains(area)) || WalkShowsWhole(widget_, area);
}

}  // namespace vcl
