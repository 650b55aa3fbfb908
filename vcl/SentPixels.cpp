#include "vcl/SentPixels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QWidget>
#include <string>

#include "vcl/QtText.h"

namespace vcl {

PageSpan WholePagesWithin(std::uintptr_t begin, std::size_t size, std::size_t pageSize) {
  const std::uintptr_t mask = ~static_cast<std::uintptr_t>(pageSize - 1);
  const std::uintptr_t first = (begin + pageSize - 1) & mask;
  const std::uintptr_t end = (begin + size) & mask;
  return first < end ? PageSpan{first, end} : PageSpan{};
}

bool SentPixelsReleasable(std::string_view platform, bool shownOnScreen, bool oneImage) {
  return platform == "xcb" && shownOnScreen && oneImage;
}

std::size_t GiveBackPages(const void* data, std::size_t size) {
  static const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  const PageSpan span = WholePagesWithin(reinterpret_cast<std::uintptr_t>(data), size, pageSize);
  const std::size_t bytes = span.end - span.first;
  // Private memory given back reads as zero when touched again; the range
  // lies within one allocation, so nothing but its own bytes goes.
  if (bytes == 0 || ::madvise(reinterpret_cast<void*>(span.first), bytes, MADV_DONTNEED) != 0) {
    return 0;
  }
  return bytes;
}

namespace {

void ReleaseSentPixelsNow() {
  const std::string platform = StdString(QGuiApplication::platformName());
  for (QWidget* window : QApplication::topLevelWidgets()) {
    QBackingStore* store = window->isVisible() ? window->backingStore() : nullptr;
    QPaintDevice* device = store != nullptr ? store->paintDevice() : nullptr;
    const bool shownOnScreen =
        window->isVisible() && !window->testAttribute(Qt::WA_DontShowOnScreen);
    const bool oneImage = device != nullptr && device->devType() == QInternal::Image;
    if (!SentPixelsReleasable(platform, shownOnScreen, oneImage)) {
      continue;
    }
    const auto* image = static_cast<const QImage*>(device);
    GiveBackPages(image->constBits(), static_cast<std::size_t>(image->sizeInBytes()));
  }
}

// Receives the release, posted behind the repaints already asked for: Qt
// posts a window's repaint at low priority, and events of one priority
// are delivered in the order they were posted.
class Releaser final : public QObject {
 public:
  static QEvent::Type Type() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
  }

  bool event(QEvent* event) override {
    if (event->type() != Type()) {
      return QObject::event(event);
    }
    ReleaseSentPixelsNow();
    return true;
  }
};

}  // namespace

void ReleaseSentPixelsSoon() {
  static Releaser releaser;
  QCoreApplication::postEvent(&releaser, new QEvent(Releaser::Type()), Qt::LowEventPriority);
}

}  // namespace vcl
