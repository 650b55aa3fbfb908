/*
 * Keeps each control's bounds, visibility, font and parent beside the Qt widget that shows them,
 * and carries changes over to that widget. Ownership and parenthood are separate: the owner
 * deletes a control, while the parent only places it and lists it in controls_ and, if it is
 * windowed, in tabList_. SetParent is the way in and out of those lists, and changes to bounds or
 * visibility end in the parent's ControlsChanged.
 */
#include "vcl/Control.h"

#include <QWidget>
#include <algorithm>

#include "vcl/EventDispatch.h"
#include "vcl/Exception.h"
#include "vcl/FontMapping.h"
#include "vcl/Form.h"
#include "vcl/accessible/Accessibility.h"
#include "vcl/accessible/AccessibleButton.h"

namespace vcl {

TControl::TControl(TComponent* AOwner, QWidget* widget, int width, int height, bool visible)
    : TComponent(AOwner), widget_(widget), width_(width), height_(height), visible_(visible) {
  widget_->resize(width_, height_);
}

TControl::~TControl() {
  // Owned components may sit inside this widget; they go while it still exists.
  DestroyComponents();
  if (parent_ != nullptr) {
    TWinControl* parent = parent_;
    parent_ = nullptr;
    parent->RemoveControl(this);
  }
  delete widget_;  // a child widget leaves its Qt parent by itself
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Clamped before the comparison, so a repeated negative size counts as unchanged.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (left == left_ && top == top_ && width == width_ && height == height_) {
    return;
  }
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  ApplyBounds();
  if (parent_ != nullptr) {
    parent_->ControlsChanged();
  }
}

void TControl::ApplyBounds() {
  widget_->setGeometry(left_, top_, width_, height_);
}

// Records bounds and tells the parent as SetBounds does, but leaves the widget's geometry alone.
void TControl::AdoptBounds(int left, int top, int width, int height) {
  if (left == left_ && top == top_ && width == width_ && height == height_) {
    return;
  }
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  if (parent_ != nullptr) {
    parent_->ControlsChanged();
  }
}

void TControl::SetVisible(bool value) {
  if (value == visible_) {
    return;
  }
  visible_ = value;
  ApplyVisible();
  if (parent_ != nullptr) {
    parent_->ControlsChanged();
  }
}

void TControl::ApplyVisible() {
  // A child widget without a parent would become a window of its own.
  if (parent_ != nullptr) {
    widget_->setVisible(visible_);
  }
}

void TControl::SetEnabled(bool value) {
  enabled_ = value;
  widget_->setEnabled(value);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) {
    return;
  }
  if (parent_ != nullptr) {
    widget_->hide();
    TWinControl* old = parent_;
    parent_ = nullptr;
    old->RemoveControl(this);
    widget_->setParent(nullptr);
  }
  if (parent != nullptr) {
    // Qt hides a widget and resets its position when its parent changes, so both are applied
    // again. parent_ must be set before ApplyVisible, which does nothing without one.
    widget_->setParent(parent->ClientHandle());
    parent_ = parent;
    ApplyBounds();
    parent->InsertControl(this);
    ApplyVisible();
  }
}

// Climbs to the nearest ancestor with a font of its own; a control without a parent answers with
// font_.
TFont TControl::Font() const {
  if (hasOwnFont_ || parent_ == nullptr) {
    return font_;
  }
  return parent_->Font();
}

void TControl::SetFont(const TFont& font) {
  if (hasOwnFont_ && font == font_) {
    return;
  }
  font_ = font;
  hasOwnFont_ = true;
  widget_->setFont(ToQFont(font_));
}

void TControl::SetAccessibleName(const std::string& name) {
  widget_->setAccessibleName(QString::fromStdString(name));
}

void TControl::SetAccessibleDescription(const std::string& description) {
  // Compared as it is kept: times set on every tick must cost nothing when
  // they have not changed.
  if (description == accessibleDescription_) {
    return;
  }
  accessibleDescription_ = description;
  SetAccessibleDescriptionQuietly(widget_, QString::fromStdString(description));
}

void TControl::SetAccessibleDescriptionSource(std::function<std::string()> source) {
  auto* described = dynamic_cast<DescriptionOnRequest*>(widget_);
  if (described == nullptr) {
    throw Exception("only a button or a check box describes itself on request");
  }
  described->describe = [source = std::move(source)] { return QString::fromStdString(source()); };
}

void TControl::Click() {
  RaiseEvent(onClick_, this);
}

// A form without a parent yields itself; null means the outermost control is not a form.
TForm* TControl::ParentForm() const {
  const TControl* control = this;
  while (control->parent_ != nullptr) {
    control = control->parent_;
  }
  return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

TWinControl::TWinControl(TComponent* AOwner, QWidget* widget, int width, int height, bool tabStop,
                         bool visible)
    : TControl(AOwner, widget, width, height, visible), tabStop_(tabStop) {
  widget->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
}

TWinControl::~TWinControl() {
  // Must run here, while controls_ and tabList_ still exist: owned children take themselves off
  // both as they are destroyed.
  DestroyComponents();
  // Children owned by someone else must not die with this widget.
  while (!controls_.empty()) {
    // Leads back to RemoveControl, which shortens the list and so ends the loop. A widget still
    // inside this one would be deleted with it by Qt.
    controls_.back()->SetParent(nullptr);
  }
}

void TWinControl::SetTabStop(bool value) {
  tabStop_ = value;
  Handle()->setFocusPolicy(tabStop_ ? Qt::StrongFocus : Qt::ClickFocus);
}

int TWinControl::TabOrder() const {
  if (Parent() == nullptr) {
    return -1;
  }
  const auto& list = Parent()->tabList_;
  return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int value) {
  if (Parent() == nullptr || value == TabOrder()) {
    return;
  }
  auto& list = Parent()->tabList_;
  list.erase(std::find(list.begin(), list.end(), this));
  // Clamped after the removal: in a list of three, a value of 9 becomes 2, the end of the
  // remaining two.
  const int position = std::clamp(value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + position, this);
}

bool TWinControl::Focused() const {
  return Handle()->hasFocus();
}

void TWinControl::SetFocus() {
  Handle()->setFocus(Qt::OtherFocusReason);
}

void TWinControl::InsertControl(TControl* control) {
  controls_.push_back(control);
  // Controls that are not windowed, such as labels, get no place in the tab order.
  if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
    tabList_.push_back(windowed);
  }
  ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
  controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
  tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
  ControlsChanged();
}

// Goes depth first, each control ahead of those inside it, and appends to stops without clearing
// it.
void TWinControl::CollectTabStops(std::vector<TWinControl*>& stops) const {
  for (TWinControl* control : tabList_) {
    if (control->TabStop() && control->Visible() && control->Enabled()) {
      stops.push_back(control);
    }
    control->CollectTabStops(stops);
  }
}

}  // namespace vcl
