#include "vcl/PaintBatch.h"

#include <QBackingStore>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QThread>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace vcl {

namespace {

struct Taken {
  QPointer<QWidget> widget;
  PaintsInBatch* painter;  // the widget
  QRect area;              // in the widget's coordinates
};

struct Batches {
  int open = 0;
  int loopLevel = 0;  // of the outermost batch
  std::vector<Taken> taken;
};

Batches& State() {
  static Batches batches;
  return batches;
}

// Whether area of widget shows whole in its window: inside each parent,
// under no sibling above it. (QWidget::visibleRegion() tells the same with
// regions, at several times the cost.)
bool ShowsWhole(const QWidget& widget, QRect area) {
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

// The window's backing store, when it can be painted on now as one image.
QPaintDevice* PaintableStore(QWidget& window) {
  const QWindow* handle = window.windowHandle();
  QBackingStore* store = window.backingStore();
  if (handle == nullptr || !handle->isExposed() || store == nullptr ||
      store->size() != window.size()) {
    return nullptr;
  }
  QPaintDevice* device = store->paintDevice();
  return device != nullptr && device->devType() == QInternal::Image &&
                 static_cast<const QImage*>(device)->devicePixelRatio() == 1
             ? device
             : nullptr;
}

// Paints the areas taken in one window (all of taken's widgets are in it);
// Qt repaints those that cannot be painted here.
void PaintIn(QWidget& window, std::span<const Taken> taken) {
  struct Placed {
    const Taken* taken;
    QPoint offset;  // of its widget in the window
  };
  QPaintDevice* device = PaintableStore(window);
  std::vector<Placed> placed;
  QRegion region;
  for (const Taken& each : taken) {
    QWidget& widget = *each.widget;
    if (device == nullptr || !widget.isVisible() || !ShowsWhole(widget, each.area)) {
      widget.update(each.area);
      continue;
    }
    placed.push_back({&each, widget.mapTo(&window, QPoint(0, 0))});
    region += each.area.translated(placed.back().offset);
  }
  if (placed.empty()) {
    return;
  }
  QBackingStore* store = window.backingStore();
  store->beginPaint(region);
  auto& image = *static_cast<QImage*>(store->paintDevice());
  for (const Placed& each : placed) {
    if (!each.taken->painter->PaintOver(image, each.offset, each.taken->area)) {
      each.taken->widget->update(each.taken->area);
    }
  }
  for (const Placed& each : placed) {
    each.taken->painter->Finish(image);
  }
  store->endPaint();
  store->flush(region, window.windowHandle());
}

}  // namespace

// The X11 backing store and the offscreen one hold one image, put on the
// screen by flushing it. Wayland's swaps buffers that the compositor may
// still hold: painting there is left to Qt.
bool PaintBatch::PaintsInPlace() {
  static const bool inPlace = QGuiApplication::platformName() == QLatin1String("xcb") ||
                              QGuiApplication::platformName() == QLatin1String("offscreen");
  return inPlace;
}

PaintBatch::PaintBatch() {
  Batches& batches = State();
  if (batches.open++ == 0) {
    batches.loopLevel = QThread::currentThread()->loopLevel();
  }
}

PaintBatch::~PaintBatch() {
  if (--State().open == 0) {
    PaintTaken();
  }
}

bool PaintBatch::Take(QWidget& widget, PaintsInBatch& painter, const QRect& area) {
  const Batches& batches = State();
  if (batches.open == 0 || batches.loopLevel != QThread::currentThread()->loopLevel() ||
      !PaintsInPlace() || area.isEmpty()) {
    return false;
  }
  State().taken.push_back({&widget, &painter, area});
  return true;
}

void PaintBatch::PaintTaken() {
  std::vector<Taken> taken;
  std::swap(taken, State().taken);
  std::erase_if(taken, [](const Taken& each) { return each.widget == nullptr; });  // gone since
  // Window by window, in the order first taken (mostly all in one).
  while (!taken.empty()) {
    QWidget* window = taken.front().widget->window();
    const auto others = std::stable_partition(taken.begin(), taken.end(), [&](const Taken& each) {
      return each.widget->window() == window;
    });
    PaintIn(*window, std::span<const Taken>(taken.begin(), others));
    taken.erase(taken.begin(), others);
  }
}

}  // namespace vcl
