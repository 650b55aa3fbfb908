#include "vcl/windowing/Screens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <utility>
#include <vector>

#include "vcl/windowing/X11.h"

namespace vcl {

namespace {

Rect ToRect(const QRect& rect) {
  return Rect{rect.x(), rect.y(), rect.width(), rect.height()};
}

// The monitors with their work areas. With several monitors Qt's X11
// platform reports each one whole as its available area (X11's own work
// area is one rectangle for the whole desktop, of no use there), so the
// areas are worked out from the panels themselves, whose figures are in
// device pixels.
std::vector<Monitor> Monitors(const QList<QScreen*>& screens) {
  std::optional<PanelFacts> panels;
  if (screens.size() > 1) {
    panels = ReadX11Panels();
  }
  std::vector<Monitor> monitors;
  const QScreen* primary = QGuiApplication::primaryScreen();
  for (const QScreen* screen : screens) {
    const QRect geometry = screen->geometry();
    QRect area = screen->availableGeometry();
    if (panels) {
      const qreal ratio = screen->devicePixelRatio();
      const Rect device{geometry.x(), geometry.y(), qRound(geometry.width() * ratio),
                        qRound(geometry.height() * ratio)};
      const Rect found = WorkAreaOf(device, *panels);
      area = QRect(geometry.x() + qRound((found.left - device.left) / ratio),
                   geometry.y() + qRound((found.top - device.top) / ratio),
                   qRound(found.width / ratio), qRound(found.height / ratio));
    }
    monitors.push_back(Monitor{ToRect(geometry), ToRect(area), screen == primary});
  }
  return monitors;
}

// Every MonitorWatch there is, oldest first.
std::vector<const MonitorWatch*>& Watches() {
  static std::vector<const MonitorWatch*> watches;
  return watches;
}

bool Watching(const MonitorWatch* watch) {
  return std::find(Watches().begin(), Watches().end(), watch) != Watches().end();
}

// Qt's signals of the monitors, heard once for the application and passed
// on to every MonitorWatch. It goes with the application object.
class MonitorWatcher final : public QObject {
 public:
  explicit MonitorWatcher(QGuiApplication* application) : QObject(application) {
    for (QScreen* screen : QGuiApplication::screens()) {
      WatchScreen(screen);
    }
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
      WatchScreen(screen);
      QueueChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, [this](QScreen* screen) {
      Tell([screen](const MonitorWatch& watch) { watch.Removed(screen); });
      QueueChanged();
    });
    connect(application, &QGuiApplication::primaryScreenChanged, this, [this] { QueueChanged(); });
  }

 private:
  void WatchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { QueueChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { QueueChanged(); });
  }

  // One change comes as several signals (a monitor removed, the primary
  // changed, the others' geometry): they are told once, after them all.
  void QueueChanged() {
    if (queued_) {
      return;
    }
    queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          queued_ = false;
          Tell([](const MonitorWatch& watch) { watch.Changed(); });
        },
        Qt::QueuedConnection);
  }

  // A watch that ends while the others are told is not told.
  template <class Telling>
  static void Tell(const Telling& tell) {
    const std::vector<const MonitorWatch*> watches = Watches();
    for (const MonitorWatch* watch : watches) {
      if (Watching(watch)) {
        tell(*watch);
      }
    }
  }

  bool queued_ = false;
};

}  // namespace

QScreen* ScreenUserIsAt(const std::optional<Rect>& owner, int width, int height) {
  PlacementFacts facts;
  const QList<QScreen*> screens = QGuiApplication::screens();
  facts.monitors = Monitors(screens);
  // Only X11 tells a program where the pointer is; elsewhere Qt reports
  // where it last saw it, or nothing useful. Xwayland is no better: it
  // knows the pointer only while it is over an X11 window, and reports the
  // last such place, even on another monitor than the one the user is at.
  // Older Xwayland names its monitors XWAYLAND0, XWAYLAND1, ...; from
  // Xwayland 24 on they carry the compositor's names (mutter's Meta-0), so a
  // Wayland session around the X display tells it too.
  const bool xwayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                        std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
                          return screen->name().startsWith(QLatin1String("XWAYLAND"));
                        });
  if (QGuiApplication::platformName() == QLatin1String("xcb") && !xwayland) {
    const QPoint pointer = QCursor::pos();
    facts.pointer = Point{pointer.x(), pointer.y()};
  }
  facts.owner = owner;
  facts.width = width;
  facts.height = height;
  const auto chosen = ChooseMonitor(facts);
  return chosen ? screens[static_cast<qsizetype>(*chosen)] : nullptr;
}

std::optional<Point> CentredOn(const QScreen* screen, int width, int height) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const qsizetype index = screens.indexOf(screen);
  if (index < 0) {
    return std::nullopt;
  }
  const std::vector<Monitor> monitors = Monitors(screens);
  return CentreIn(monitors[static_cast<std::size_t>(index)].workArea, width, height);
}

std::optional<Point> BroughtOntoMonitors(const Rect& window) {
  return BringOnto(Monitors(QGuiApplication::screens()), window);
}

MonitorWatch::MonitorWatch(std::function<void()> changed,
                           std::function<void(const QScreen*)> removed)
    : changed_(std::move(changed)), removed_(std::move(removed)) {
  static QPointer<MonitorWatcher> watcher;
  if (watcher == nullptr) {
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      watcher = new MonitorWatcher(application);  // the application owns it
    }
  }
  Watches().push_back(this);
}

MonitorWatch::~MonitorWatch() {
  std::vector<const MonitorWatch*>& watches = Watches();
  watches.erase(std::remove(watches.begin(), watches.end(), this), watches.end());
}

}  // namespace vcl
