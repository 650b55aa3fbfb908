#include "vcl/Form.h"

#include <xcb/xproto.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "vcl/Accessibility.h"
#include "vcl/Application.h"
#include "vcl/EventDispatch.h"
#include "vcl/Exception.h"
#include "vcl/FontMapping.h"
#include "vcl/InputMethodPlace.h"
#include "vcl/Placement.h"
#include "vcl/X11Panels.h"

namespace vcl {

// The top-level widget of a form: it passes what the window system does to
// the window (close requests, Esc, moves, resizes, framing) on to its form.
class FormWindow final : public QWidget, public QAbstractNativeEventFilter {
 public:
  explicit FormWindow(TForm& form) : form_(form) {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      application->installNativeEventFilter(this);
    }
    WatchMonitors();
  }
  ~FormWindow() override {
    if (QCoreApplication* application = QCoreApplication::instance()) {
      application->removeNativeEventFilter(this);
    }
  }

  // The window manager sets _NET_FRAME_EXTENTS on the window when it frames
  // it; Qt rereads the frame then but tells no one. The form looks once Qt
  // has handled the notice.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    if (eventType != "xcb_generic_event_t" || internalWinId() == 0) {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
      if (notice->window == internalWinId()) {
        QMetaObject::invokeMethod(
            this, [this] { form_.FrameMayHaveChanged(false); }, Qt::QueuedConnection);
      }
    }
    return false;
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (form_.scrollArea_ != nullptr) {
      form_.scrollArea_->setGeometry(rect());
    }
    form_.WindowGeometryChanged();
  }

  void moveEvent(QMoveEvent* event) override {
    QWidget::moveEvent(event);
    form_.WindowGeometryChanged();
  }

  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (QWindow* handle = windowHandle(); handle != nullptr && handle != watched_) {
      handle->installEventFilter(this);
      watched_ = handle;
    }
    // A platform that frames windows itself knows the frame already.
    form_.FrameMayHaveChanged(false);
  }

  // The first expose comes after framing: where a window manager reports no
  // frame, what Qt knows then is the best there is.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == watched_ && event->type() == QEvent::Expose && watched_->isExposed()) {
      QMetaObject::invokeMethod(
          this, [this] { form_.FrameMayHaveChanged(true); }, Qt::QueuedConnection);
    }
    return false;
  }

  void closeEvent(QCloseEvent* event) override {
    // The form decides: end the program, end a modal loop, or hide.
    event->ignore();
    RaiseEvent([this](TObject*) { form_.Close(); }, &form_);
  }

  bool focusNextPrevChild(bool next) override { return form_.MoveFocus(next); }

  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
      event->accept();
      form_.PressCancelButton();
      return;
    }
    QWidget::keyPressEvent(event);
  }

 public:
  // The monitor a centred window was last centred on: its frame, once
  // reported, centres it there again, wherever the pointer has gone since.
  QPointer<QScreen> centredOn;

 private:
  // A monitor switched off, added or rearranged, or a panel that came or
  // went: the form checks that it is still whole on the monitors, once the
  // signals of one change have all arrived.
  void WatchMonitors() {
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
      return;
    }
    for (QScreen* screen : QGuiApplication::screens()) {
      WatchMonitor(screen);
    }
    connect(application, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
      WatchMonitor(screen);
      MonitorsChanged();
    });
    connect(application, &QGuiApplication::screenRemoved, this, [this] { MonitorsChanged(); });
    connect(application, &QGuiApplication::primaryScreenChanged, this,
            [this] { MonitorsChanged(); });
  }

  void WatchMonitor(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { MonitorsChanged(); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { MonitorsChanged(); });
  }

  void MonitorsChanged() {
    if (checkQueued_) {
      return;
    }
    checkQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          checkQueued_ = false;
          form_.MonitorsChanged();
        },
        Qt::QueuedConnection);
  }

  TForm& form_;
  QWindow* watched_ = nullptr;
  bool checkQueued_ = false;
};

namespace {

// Finds the first visible, enabled cancel button among a control's children.
TButton* FindCancelButton(const TWinControl& container) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* control = container.Controls(i);
    if (!control->Visible() || !control->Enabled()) {
      continue;
    }
    if (auto* button = dynamic_cast<TButton*>(control); button != nullptr && button->Cancel()) {
      return button;
    }
    if (auto* inner = dynamic_cast<TWinControl*>(control)) {
      if (TButton* found = FindCancelButton(*inner)) {
        return found;
      }
    }
  }
  return nullptr;
}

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

}  // namespace

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner, new FormWindow(*this), 320, 240, true, false),
      window_(static_cast<FormWindow*>(Handle())),
      scrollArea_(new QScrollArea(window_)),
      client_(new QWidget) {
  InstallAccessibility();  // before a screen reader first asks about the window
  scrollArea_->setFrameShape(QFrame::NoFrame);
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setWidget(client_);  // the scroll area owns the client widget
  scrollArea_->setGeometry(window_->rect());
  // The client area takes part in keyboard focus only through its controls.
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  KeepInputMethodOnScroll(scrollArea_);
  window_->setFocusPolicy(Qt::NoFocus);
  ApplyWindowFlags();
  ApplyScrollBars();
  window_->setFont(ToQFont(Font()));
}

TForm::~TForm() {
  if (modalLoop_ != nullptr) {
    modalLoop_->exit();
  }
  // Children go while their widgets' Qt parent still exists.
  DestroyComponents();
}

void TForm::SetCaption(const std::string& caption) {
  if (caption == caption_) {
    return;
  }
  caption_ = caption;
  window_->setWindowTitle(QString::fromStdString(caption_));
}

int TForm::ClientWidth() const {
  return std::max(0, Width() - frameLeft_ - frameRight_);
}

int TForm::ClientHeight() const {
  return std::max(0, Height() - frameTop_ - frameBottom_);
}

void TForm::SetClientWidth(int value) {
  TControl::SetBounds(Left(), Top(), std::max(0, value) + frameLeft_ + frameRight_, Height());
  keepClientWidth_ = true;
}

void TForm::SetClientHeight(int value) {
  TControl::SetBounds(Left(), Top(), Width(), std::max(0, value) + frameTop_ + frameBottom_);
  keepClientHeight_ = true;
}

void TForm::SetBounds(int left, int top, int width, int height) {
  if (width != Width()) {
    keepClientWidth_ = false;
  }
  if (height != Height()) {
    keepClientHeight_ = false;
  }
  TControl::SetBounds(left, top, width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  ApplyWindowFlags();
  ApplyFixedSize();
}

void TForm::SetBorderIcons(TBorderIcons value) {
  borderIcons_ = value;
  ApplyWindowFlags();
}

void TForm::SetFormStyle(TFormStyle value) {
  formStyle_ = value;
  ApplyWindowFlags();
}

void TForm::SetHorzScrollBarVisible(bool value) {
  horzScrollBarVisible_ = value;
  ApplyScrollBars();
}

void TForm::SetVertScrollBarVisible(bool value) {
  vertScrollBarVisible_ = value;
  ApplyScrollBars();
}

void TForm::ApplyWindowFlags() {
  // Every form is an ordinary top-level window, never a utility one: taskbars
  // and window switchers skip utility windows, and a minimised one would be
  // lost.
  Qt::WindowFlags flags =
      borderStyle_ == TFormBorderStyle::Dialog ? Qt::WindowFlags(Qt::Dialog) : Qt::Window;
  if (borderStyle_ == TFormBorderStyle::None) {
    flags |= Qt::FramelessWindowHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (borderIcons_.SystemMenu) {
      flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
      const bool dialogLike = borderStyle_ == TFormBorderStyle::Dialog;
      if (borderIcons_.Minimize && !dialogLike) {
        flags |= Qt::WindowMinimizeButtonHint;
      }
      const bool sizeable = borderStyle_ == TFormBorderStyle::Sizeable;
      if (borderIcons_.Maximize && sizeable) {
        flags |= Qt::WindowMaximizeButtonHint;
      }
    }
  }
  if (formStyle_ == TFormStyle::StayOnTop) {
    flags |= Qt::WindowStaysOnTopHint;
  }
  if (flags == window_->windowFlags()) {
    return;
  }
  const bool wasVisible = window_->isVisible();
  window_->setWindowFlags(flags);  // hides the window
  if (wasVisible) {
    window_->show();
  }
}

void TForm::ApplyScrollBars() {
  scrollArea_->setHorizontalScrollBarPolicy(horzScrollBarVisible_ ? Qt::ScrollBarAsNeeded
                                                                  : Qt::ScrollBarAlwaysOff);
  scrollArea_->setVerticalScrollBarPolicy(vertScrollBarVisible_ ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
  ControlsChanged();
}

void TForm::ApplyFixedSize() {
  const bool fixed = borderStyle_ == TFormBorderStyle::Single ||
                     borderStyle_ == TFormBorderStyle::Dialog ||
                     borderStyle_ == TFormBorderStyle::ToolWindow;
  if (fixed) {
    window_->setFixedSize(ClientWidth(), ClientHeight());
  } else {
    window_->setMinimumSize(0, 0);
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  }
}

QWidget* TForm::ClientHandle() const {
  return client_;
}

void TForm::ApplyBounds() {
  adjusting_ = true;
  ApplyFixedSize();
  window_->resize(ClientWidth(), ClientHeight());
  // A window's position is that of its frame.
  if (QWindow* handle = window_->windowHandle(); handle != nullptr && window_->isVisible()) {
    handle->setFramePosition(QPoint(Left(), Top()));
  } else {
    window_->move(Left(), Top());
  }
  adjusting_ = false;
}

void TForm::ApplyVisible() {
  if (Visible()) {
    // Centred each time it is shown, with the frame once it is known.
    if (position_ == TPosition::ScreenCenter) {
      window_->centredOn = ChooseScreen();
      const QPoint place = CentredPosition(Width(), Height());
      TControl::SetBounds(place.x(), place.y(), Width(), Height());
    }
    onScreen_ = false;
    window_->show();
    window_->raise();
    window_->activateWindow();
  } else {
    onScreen_ = false;
    window_->hide();
  }
}

void TForm::ControlsChanged() {
  // The scroll range reaches the bottom (and, when allowed, the right edge) of
  // the lowest visible control, as far as a scroll bar may show.
  int right = 0;
  int bottom = 0;
  for (int i = 0; i < ControlCount(); ++i) {
    const TControl* control = Controls(i);
    if (control->Visible()) {
      right = std::max(right, control->Left() + control->Width());
      bottom = std::max(bottom, control->Top() + control->Height());
    }
  }
  client_->setMinimumSize(horzScrollBarVisible_ ? right : 0, vertScrollBarVisible_ ? bottom : 0);
}

QScreen* TForm::ChooseScreen() const {
  PlacementFacts facts;
  const QList<QScreen*> screens = QGuiApplication::screens();
  facts.monitors = Monitors(screens);
  // Only X11 tells a program where the pointer is; elsewhere Qt reports
  // where it last saw it, or nothing useful. Xwayland (its monitors are
  // XWAYLAND0, XWAYLAND1, ...) is no better: it knows the pointer only while
  // it is over an X11 window, and reports the last such place, even on
  // another monitor than the one the user is at.
  const bool xwayland = std::any_of(screens.begin(), screens.end(), [](const QScreen* screen) {
    return screen->name().startsWith(QLatin1String("XWAYLAND"));
  });
  if (QGuiApplication::platformName() == QLatin1String("xcb") && !xwayland) {
    const QPoint pointer = QCursor::pos();
    facts.pointer = Point{pointer.x(), pointer.y()};
  }
  if (const auto* owner = dynamic_cast<const TForm*>(Owner());
      owner != nullptr && owner != this && owner->Visible()) {
    facts.owner = Rect{owner->Left(), owner->Top(), owner->Width(), owner->Height()};
  }
  facts.width = Width();
  facts.height = Height();
  const auto chosen = ChooseMonitor(facts);
  return chosen ? screens[static_cast<qsizetype>(*chosen)] : nullptr;
}

QPoint TForm::CentredPosition(int width, int height) const {
  const QList<QScreen*> screens = QGuiApplication::screens();
  qsizetype index = screens.indexOf(window_->centredOn.data());
  if (index < 0) {
    index = screens.indexOf(ChooseScreen());
  }
  if (index < 0) {
    return QPoint(Left(), Top());
  }
  const std::vector<Monitor> monitors = Monitors(screens);
  const Point place = CentreIn(monitors[static_cast<std::size_t>(index)].workArea, width, height);
  return QPoint(place.x, place.y);
}

void TForm::MonitorsChanged() {
  if (!window_->isVisible() || placement_ == Placement::Unplaced) {
    return;
  }
  const auto place =
      BringOnto(Monitors(QGuiApplication::screens()), Rect{Left(), Top(), Width(), Height()});
  if (place) {
    TControl::SetBounds(place->x, place->y, Width(), Height());
  }
}

void TForm::FrameMayHaveChanged(bool exposed) {
  if (!window_->isVisible()) {
    return;
  }
  onScreen_ = onScreen_ || exposed;
  const QWindow* handle = window_->windowHandle();
  const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
  // While a window is being framed, Qt may read an empty frame or, from a
  // frame window still being built, a negative one: neither is a report.
  const bool reported = !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 &&
                        frame.right() >= 0 && frame.bottom() >= 0;
  const bool changed = frame.left() != frameLeft_ || frame.top() != frameTop_ ||
                       frame.right() != frameRight_ || frame.bottom() != frameBottom_;
  if (!reported || !changed) {
    // Shown with no frame reported: some window managers report none at all
    // (Weston), so the window stays as it is. One that reports its frame
    // later still gets placed then.
    if (exposed && placement_ == Placement::Unplaced) {
      placement_ = Placement::Guessed;
    }
    return;
  }
  // The frame comes out of the designed outer size (or adds to a designed
  // inner size), and a centred window is centred with it. Qt can read a
  // frame that is not the final one while the window is being framed (seen:
  // 0,0,2,21 before openbox's 1,20,1,1), so the latest report decides.
  const int clientWidth = ClientWidth();
  const int clientHeight = ClientHeight();
  frameLeft_ = frame.left();
  frameTop_ = frame.top();
  frameRight_ = frame.right();
  frameBottom_ = frame.bottom();
  const int width = keepClientWidth_ ? clientWidth + frameLeft_ + frameRight_ : Width();
  const int height = keepClientHeight_ ? clientHeight + frameTop_ + frameBottom_ : Height();
  const QPoint place =
      position_ == TPosition::ScreenCenter ? CentredPosition(width, height) : QPoint(Left(), Top());
  placement_ = Placement::Framed;
  AdoptBounds(place.x(), place.y(), width, height);
  ApplyBounds();
}

void TForm::WindowGeometryChanged() {
  // Until the frame is settled and the window is on screen, what Qt reports
  // is the window on its way to being framed (its size may even be a
  // placeholder), or the window manager's answer to an earlier request: under
  // load mutter was seen answering a resize the program had already
  // replaced, and taking that for the user's would keep the window a title
  // bar taller than designed. The designed bounds stand.
  if (adjusting_ || placement_ == Placement::Unplaced || !onScreen_ || !window_->isVisible()) {
    return;
  }
  const QRect inner = window_->geometry();
  AdoptBounds(inner.x() - frameLeft_, inner.y() - frameTop_,
              inner.width() + frameLeft_ + frameRight_, inner.height() + frameTop_ + frameBottom_);
}

void TForm::Show() {
  SetVisible(true);
}

void TForm::Hide() {
  SetVisible(false);
}

void TForm::Close() {
  if (modalLoop_ != nullptr) {
    SetModalResult(mrCancel);
  } else if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

bool TForm::MoveFocus(bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(stops);
  if (stops.empty()) {
    return false;
  }
  const QWidget* focused = QApplication::focusWidget();
  const auto current = std::find_if(stops.begin(), stops.end(), [focused](TWinControl* control) {
    return control->Handle() == focused;
  });
  const auto count = static_cast<std::ptrdiff_t>(stops.size());
  std::ptrdiff_t index = current - stops.begin();
  if (current == stops.end()) {
    index = forward ? count - 1 : 0;  // from outside, Tab lands on the first
  }
  index = (index + (forward ? 1 : count - 1)) % count;
  stops[static_cast<std::size_t>(index)]->Handle()->setFocus(forward ? Qt::TabFocusReason
                                                                     : Qt::BacktabFocusReason);
  return true;
}

void TForm::PressCancelButton() {
  if (TButton* button = FindCancelButton(*this)) {
    button->Click();
  }
}

void TForm::SetModalResult(int value) {
  modalResult_ = value;
  if (modalResult_ != mrNone && modalLoop_ != nullptr) {
    modalLoop_->exit();
  }
}

int TForm::ShowModal() {
  if (Visible() || modalLoop_ != nullptr) {
    throw Exception("Cannot make a visible window modal");
  }
  modalResult_ = mrNone;
  window_->setWindowModality(Qt::ApplicationModal);
  if (Application != nullptr && Application->MainForm() != nullptr &&
      Application->MainForm() != this) {
    // Lets the window manager keep the dialog above the window it belongs to.
    window_->winId();
    window_->windowHandle()->setTransientParent(Application->MainForm()->Handle()->windowHandle());
  }
  const QPointer<QWidget> focused = QApplication::focusWidget();
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (modalResult_ == mrNone) {
    loop.exec(QEventLoop::DialogExec);
  }
  modalLoop_ = nullptr;
  Hide();
  window_->setWindowModality(Qt::NonModal);
  RestoreFocus(focused);
  return modalResult_;
}

void TForm::RestoreFocus(QWidget* control) {
  // The user goes on from the control they were on when this form opened,
  // however it was opened. Left alone, the window they return to would
  // focus whatever was clicked to open it.
  if (control == nullptr || !control->isVisible() || !control->isEnabled()) {
    return;
  }
  control->setFocus(Qt::ActiveWindowFocusReason);
  control->window()->activateWindow();
}

bool IsFormWindow(const QWidget* widget) {
  return dynamic_cast<const FormWindow*>(widget) != nullptr;
}

}  // namespace vcl
