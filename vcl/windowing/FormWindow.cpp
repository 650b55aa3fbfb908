#include "vcl/windowing/FormWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "vcl/windowing/X11.h"

namespace vcl {

namespace {

Rect ToRect(const QRect& rect) {
  return Rect{rect.x(), rect.y(), rect.width(), rect.height()};
}

}  // namespace

class FormWindow final : public QWidget {
 public:
  explicit FormWindow(FormWindowEvents& events)
      : events_(events), notices_(*this, FrameNoticed(), [this] { TakeRefusalLater(); }) {}

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    NoticeRescaling();
    events_.WindowResized(ToRect(geometry()));
  }

  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    NoticeRescaling();
    events_.WindowMoved(ToRect(geometry()));
  }

  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (QWindow* handle = windowHandle(); handle != nullptr && handle != watched_) {
      handle->installEventFilter(this);
      watched_ = handle;
    }
    // A platform that frames windows itself knows the frame already.
    TakeScale();
    ReportFrame(false);
  }

  // The window reached a monitor of another scale. Qt 6.4 tells the widget
  // before it reports the geometry converted to the new scale; Qt 6.8 after
  // (see NoticeRescaling).
  bool event(QEvent* event) override {
    if (event->type() == QEvent::ScreenChangeInternal && isVisible() &&
        devicePixelRatioF() != scale_) {
      TakeScale();
      events_.WindowRescaling();
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (isVisible()) {
              events_.WindowRescaled(Frame(), ToRect(geometry()));
            }
          },
          Qt::QueuedConnection);
    }
    return QWidget::event(event);
  }

  // The first expose comes after framing: where a window manager reports no
  // frame, what Qt knows then is the best there is.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == watched_ && event->type() == QEvent::Expose && watched_->isExposed()) {
      ReportFrameLater(true);
    }
    return false;
  }

  void closeEvent(QCloseEvent* event) override {
    // The form decides: end the program, end a modal loop, or hide.
    event->ignore();
    events_.CloseRequested();
  }

  bool focusNextPrevChild(bool next) override { return events_.TabPressed(next); }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      events_.EscPressed();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void TakeScale() {
    scale_ = devicePixelRatioF();
    scaledOn_ = windowHandle() != nullptr ? windowHandle()->screen() : nullptr;
  }

  // Qt 6.8 reports the geometry converted to a new monitor's scale while
  // the window keeps its old one: the window is on the new monitor (its
  // screen) already, at whose scale Qt converts. The screen change that
  // follows converts the window itself, and the form settles there.
  void NoticeRescaling() {
    const QWindow* handle = windowHandle();
    const QScreen* screen = handle != nullptr ? handle->screen() : nullptr;
    if (isVisible() && screen != nullptr && screen != scaledOn_ &&
        screen->devicePixelRatio() != scale_) {
      events_.WindowRescaling();
    }
  }

  // The window manager refused a request and told the size the window keeps
  // (i3, for a tiled window): Qt holds it as the window's geometry but leaves
  // the widget at the size asked for, where nothing outside the refused
  // size would be painted or take the pointer again. The widget takes it
  // as it takes any resize the window manager makes. Not while the window
  // changes scale: Qt converts its geometry then, and the form settles it.
  void TakeRefusal() {
    QWindow* handle = windowHandle();
    if (!isVisible() || handle == nullptr || devicePixelRatioF() != scale_ ||
        handle->size() == size()) {
      return;
    }
    QResizeEvent resize(handle->size(), size());
    QCoreApplication::sendEvent(handle, &resize);
  }

  std::function<void()> FrameNoticed() {
    return [this] { ReportFrameLater(false); };
  }

  // Once Qt has handled the notice that is being delivered.
  void TakeRefusalLater() {
    QTimer::singleShot(0, this, [this] { TakeRefusal(); });
  }

  // Once Qt has handled the notice or the expose that is being delivered.
  void ReportFrameLater(bool exposed) {
    QMetaObject::invokeMethod(
        this, [this, exposed] { ReportFrame(exposed); }, Qt::QueuedConnection);
  }

  void ReportFrame(bool exposed) {
    if (!isVisible()) {
      return;
    }
    // Read from the window manager's own word where there is one: Qt tells
    // of a new state after the frame that came with it.
    const bool sized = X11SizedByWindowManager(*this).value_or(
        (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0);
    if (exposed) {
      events_.WindowExposed(Frame(), sized);
    } else {
      events_.WindowFramed(Frame(), sized);
    }
  }

  // A frame the window manager does not tell is no frame to place by: the
  // position it takes is the inner area's (i3), so the form places its
  // window as it stands, as where no frame is reported at all.
  Margins Frame() const {
    if (!X11WindowManagerTellsFrames()) {
      return Margins{};
    }
    const QWindow* handle = windowHandle();
    const QMargins read = handle != nullptr ? handle->frameMargins() : QMargins();
    return Margins{read.left(), read.top(), read.right(), read.bottom()};
  }

  FormWindowEvents& events_;
  // The Qt window behind the widget, once shown; its exposes are watched.
  QWindow* watched_ = nullptr;
  // Device pixels to the window's own, as last shown or converted, and the
  // monitor it was taken on.
  qreal scale_ = 1;
  const QScreen* scaledOn_ = nullptr;
  X11WindowNotices notices_;
};

QWidget* NewFormWindow(FormWindowEvents& events) {
  return new FormWindow(events);
}

bool IsFormWindow(const QWidget* widget) {
  return dynamic_cast<const FormWindow*>(widget) != nullptr;
}

}  // namespace vcl
