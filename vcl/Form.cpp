#include "vcl/Form.h"

#include <QApplication>
#include <QEventLoop>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "vcl/EventDispatch.h"
#include "vcl/FontMapping.h"
#include "vcl/accessible/Accessibility.h"
#include "vcl/windowing/InputMethodPlace.h"
#include "vcl/windowing/Screens.h"
#include "vcl/windowing/X11.h"

namespace vcl {

namespace {

// Finds the first visible, enabled cancel button among a control's children.
TButton* FindCancelButton(const TWinControl& container) {
  // The search goes depth first in the order the controls got their parent. A hidden or disabled
  // container is skipped with everything in it, even if a button inside is itself visible and
  // enabled.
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

}  // namespace

TForm::TForm(TComponent* AOwner)
    : TWinControl(AOwner, NewFormWindow(*this), 320, 240, true, false),
      window_(Handle()),
      scrollArea_(new QScrollArea(window_)),
      client_(new QWidget) {
  InstallAccessibility();  // before a screen reader first asks about the window
  scrollArea_->setFrameShape(QFrame::NoFrame);
  // The client widget grows to fill the viewport, and its minimum size, set in ControlsChanged,
  // decides when scrolling starts.
  scrollArea_->setWidgetResizable(true);
  scrollArea_->setWidget(client_);  // the scroll area owns the client widget
  scrollArea_->setGeometry(window_->rect());
  // The client area takes part in keyboard focus only through its controls.
  scrollArea_->setFocusPolicy(Qt::NoFocus);
  KeepInputMethodOnScroll(scrollArea_);
  window_->setFocusPolicy(Qt::NoFocus);
  ApplyWindowFlags();
  ApplyScrollBars();
  // Set explicitly so that the window starts with the form's mapped font rather than Qt's default
  // one.
  window_->setFont(ToQFont(Font()));
  // A monitor that goes is forgotten at once; the form looks at the others
  // once the change is over.
  monitorWatch_ = std::make_unique<MonitorWatch>(
      [this] { MonitorsChanged(); },
      [this](const QScreen* screen) { centredOn_ = screen == centredOn_ ? nullptr : centredOn_; });
}

TForm::~TForm() {
  // A form destroyed while modal must end its loop, or the loop would go on waiting for a form
  // that no longer exists.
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
  return settling_.ClientWidth(Width());
}

int TForm::ClientHeight() const {
  return settling_.ClientHeight(Height());
}

void TForm::SetClientWidth(int value) {
  // The base version is called directly, because TForm::SetBounds would take the changed width as
  // an outer size and clear the keep flag. The flag is set afterwards and makes the inner width
  // the one to hold.
  TControl::SetBounds(Left(), Top(), settling_.OuterWidth(value), Height());
  settling_.KeepClientWidth(true);
}

void TForm::SetClientHeight(int value) {
  TControl::SetBounds(Left(), Top(), Width(), settling_.OuterHeight(value));
  settling_.KeepClientHeight(true);
}

void TForm::SetBounds(int left, int top, int width, int height) {
  // Only a dimension that changes gives up its kept inner size. A plain move, or a new width
  // alone, leaves a height set through ClientHeight in force.
  if (width != Width()) {
    settling_.KeepClientWidth(false);
  }
  if (height != Height()) {
    settling_.KeepClientHeight(false);
  }
  TControl::SetBounds(left, top, width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle value) {
  borderStyle_ = value;
  ApplyWindowFlags();
  // The style decides both the decorations and whether the user may resize, so the size limits are
  // renewed as well.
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
    // CustomizeWindowHint turns off Qt's default decorations, so just the hints added here apply.
    // Minimize and Maximize count only together with SystemMenu: a ToolWindow form can have a
    // minimize button but no maximize button, and a Dialog has neither.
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
  // Setting flags hides the window, so unchanged flags are left alone to spare a visible window
  // the hide and show.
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
  // The client's minimum size depends on which scroll bars are allowed, so it is worked out again.
  ControlsChanged();
}

void TForm::ApplyFixedSize() {
  const bool fixed = borderStyle_ == TFormBorderStyle::Single ||
                     borderStyle_ == TFormBorderStyle::Dialog ||
                     borderStyle_ == TFormBorderStyle::ToolWindow;
  if (fixed) {
    // Qt's sizes leave out the frame, hence the client size and not Width and Height.
    window_->setFixedSize(ClientWidth(), ClientHeight());
  } else {
    // Lifts the limits an earlier fixed style may have left; without this the window would stay
    // locked at its old size.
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
  settling_.Asked(ClientWidth(), ClientHeight());
  if (!X11WindowManagerTellsFrames()) {
    // A window manager that tells no frame (i3) takes a position asked for
    // as the inner area's, but a first one as the frame's unless told it is
    // the inner area's: the form knows no frame there, so its bounds are the
    // inner area's, and they are asked for as such, in one request.
    window_->setGeometry(Left(), Top(), ClientWidth(), ClientHeight());
    adjusting_ = false;
    return;
  }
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
      // Chosen before the position is computed, because CentredPosition reads centredOn_. It is
      // also kept for the later centring once the frame is known.
      centredOn_ = ChooseScreen();
      const QPoint place = CentredPosition(Width(), Height());
      TControl::SetBounds(place.x(), place.y(), Width(), Height());
    }
    settling_.LeftScreen();
    window_->show();
    window_->raise();
    window_->activateWindow();
  } else {
    settling_.LeftScreen();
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
  // A control at Left 10 with Width 100 makes the right edge 110. A direction whose scroll bar is
  // off gets a minimum of 0, so the client shrinks with the viewport and controls beyond it are
  // cut off. With no visible controls both are 0.
  client_->setMinimumSize(horzScrollBarVisible_ ? right : 0, vertScrollBarVisible_ ? bottom : 0);
}

QScreen* TForm::ChooseScreen() const {
  std::optional<Rect> owner;
  // The owner guides the choice only when it is another form and visible; otherwise no owner
  // rectangle is passed.
  if (const auto* form = dynamic_cast<const TForm*>(Owner());
      form != nullptr && form != this && form->Visible()) {
    owner = Rect{form->Left(), form->Top(), form->Width(), form->Height()};
  }
  return ScreenUserIsAt(owner, Width(), Height());
}

QPoint TForm::CentredPosition(int width, int height) const {
  // centredOn_ may be null, or yield no place; the screen is then chosen afresh, and if that gives
  // nothing either, the form stays where it is.
  std::optional<Point> place = CentredOn(centredOn_, width, height);
  if (!place) {
    place = CentredOn(ChooseScreen(), width, height);
  }
  return place ? QPoint(place->x, place->y) : QPoint(Left(), Top());
}

void TForm::MonitorsChanged() {
  // A hidden window is placed when it is next shown, and one whose frame is not settled yet has no
  // dependable bounds to judge.
  if (!window_->isVisible() || !settling_.Placed()) {
    return;
  }
  if (const auto place = BroughtOntoMonitors(Rect{Left(), Top(), Width(), Height()})) {
    TControl::SetBounds(place->x, place->y, Width(), Height());
  }
}

void TForm::WindowFramed(const Margins& frame, bool sized) {
  settling_.SizedByWindowManager(sized);
  Settle(settling_.FrameRead(frame, Rect{Left(), Top(), Width(), Height()},
                             position_ == TPosition::ScreenCenter));
}

void TForm::WindowExposed(const Margins& frame, bool sized) {
  settling_.SizedByWindowManager(sized);
  Settle(settling_.Exposed(frame, Rect{Left(), Top(), Width(), Height()},
                           position_ == TPosition::ScreenCenter));
}

void TForm::Settle(const std::optional<Reframed>& reframed) {
  if (!reframed) {
    return;
  }
  const Rect& bounds = reframed->bounds;
  if (reframed->take) {
    AdoptBounds(bounds.left, bounds.top, bounds.width, bounds.height);
    return;
  }
  const QPoint place = reframed->centre ? CentredPosition(bounds.width, bounds.height)
                                        : QPoint(bounds.left, bounds.top);
  AdoptBounds(place.x(), place.y(), bounds.width, bounds.height);
  ApplyBounds();
}

void TForm::WindowMoved(const Rect& inner) {
  WindowGeometryChanged(inner);
}

void TForm::WindowResized(const Rect& inner) {
  if (scrollArea_ != nullptr) {
    scrollArea_->setGeometry(window_->rect());
  }
  WindowGeometryChanged(inner);
}

void TForm::WindowRescaling() {
  settling_.Rescaling();
}

void TForm::WindowRescaled(const Margins& frame, const Rect& inner) {
  Settle(settling_.Rescaled(frame, inner, Rect{Left(), Top(), Width(), Height()}));
}

void TForm::WindowGeometryChanged(const Rect& inner) {
  // Reports about a hidden window, or caused by ApplyBounds itself, must not overwrite the stored
  // bounds.
  if (adjusting_ || !window_->isVisible()) {
    return;
  }
  if (const auto outer =
          settling_.GeometryReported(inner, Rect{Left(), Top(), Width(), Height()})) {
    // The window already stands there, so the bounds are only recorded; applying them again would
    // work against a drag in progress.
    AdoptBounds(outer->left, outer->top, outer->width, outer->height);
  }
}

void TForm::CloseRequested() {
  // Close can run program code, so it goes through RaiseEvent, which keeps an exception from
  // passing into Qt.
  RaiseEvent([this](TObject*) { Close(); }, this);
}

void TForm::Show() {
  SetVisible(true);
}

void TForm::Hide() {
  SetVisible(false);
}

bool TForm::TabPressed(bool forward) {
  std::vector<TWinControl*> stops;
  CollectTabStops(stops);
  // False tells the caller that there was nothing to move to.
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
    // These starting points make the step below land on the first stop going forward and on the
    // last going back.
    index = forward ? count - 1 : 0;  // from outside, Tab lands on the first
  }
  // Going back adds count - 1 instead of subtracting 1, so the remainder never turns negative.
  // With three stops, forward from 2 gives 3 % 3 = 0, and back from 0 gives 2 % 3 = 2.
  index = (index + (forward ? 1 : count - 1)) % count;
  stops[static_cast<std::size_t>(index)]->Handle()->setFocus(forward ? Qt::TabFocusReason
                                                                     : Qt::BacktabFocusReason);
  return true;
}

void TForm::EscPressed() {
  // Esc acts as a click on the first usable cancel button and does nothing on a form without one.
  if (TButton* button = FindCancelButton(*this)) {
    button->Click();
  }
}

}  // namespace vcl
