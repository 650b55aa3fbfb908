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

#include "vcl/PaintRegion.h"
#include "vcl/WindowPlace.h"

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
  std::vector<QRect> areas;  // in the window
  placed.reserve(taken.size());
  areas.reserve(taken.size());
  for (const Taken& each : taken) {
    QWidget& widget = *each.widget;
    WindowPlace& place = each.painter->Place();
    if (device == nullptr || !widget.isVisible() || !place.ShowsWhole(each.area)) {
      widget.update(each.area);
      continue;
    }
    placed.push_back({&each, place.Offset()});
    areas.push_back(each.area.translated(placed.back().offset));
  }
  if (placed.empty()) {
    return;
  }
  const QRegion region = RegionOf(areas);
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
  // Window by window (mostly all in one), grouped without a buffer.
  const auto windowOf = [](const Taken& each) { return each.painter->Place().Window(); };
  for (auto first = taken.begin(); first != taken.end();) {
    QWidget* window = windowOf(*first);
    const auto others = std::partition(first, taken.end(),
                                       [&](const Taken& each) { return windowOf(each) == window; });
    PaintIn(*window, std::span<const Taken>(first, others));
    first = others;
  }
  // The room goes back to the next batch, unless painting took more.
  taken.clear();
  if (State().taken.empty()) {
    std::swap(taken, State().taken);
  }
}

}  // namespace vcl
