#pragma once
// Visible controls.
//
// A TControl wraps one QWidget that it creates and, alone, deletes. Qt's
// parent both shows and frees a widget; to keep Qt from ever freeing ours, a
// windowed control destroys the components it owns before its own widget
// goes, and hands any remaining child widgets (parented here, owned
// elsewhere) back to no parent first. The control's Parent decides where it
// shows; its Owner decides when it dies.
//
// TWinControl is a control that can hold other controls and take keyboard
// focus. Tab order follows the order in which windowed controls got their
// parent, unless TabOrder moves one; the form walks it itself (Qt's own focus
// chain is not used), skipping controls whose TabStop is off.

#include <functional>
#include <string>
#include <vector>

#include "vcl/Component.h"
#include "vcl/Font.h"

class QWidget;

namespace vcl {

class TWinControl;
class TForm;

class TControl : public TComponent {
 public:
  ~TControl() override;

  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
  void SetTop(int value) { SetBounds(left_, value, width_, height_); }
  void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
  void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  void SetVisible(bool value);

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  // The control's own font, or the parent's while it has none of its own.
  TFont Font() const;
  void SetFont(const TFont& font);

  const TNotifyEvent& OnClick() const { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // What a screen reader calls the control.
  void SetAccessibleName(const std::string& name);
  // What a screen reader says about the control after its name and state,
  // on focus and when the user asks where they are. A change is not
  // announced: the reader says the new text the next time it is asked.
  const std::string& AccessibleDescription() const { return accessibleDescription_; }
  void SetAccessibleDescription(const std::string& description);
  // For a button or check box: the description worked out each time a
  // screen reader asks, instead of the stored one, for a description that
  // follows a value changing all the time. Nothing is announced when the
  // value changes. Throws on any other control.
  void SetAccessibleDescriptionSource(std::function<std::string()> source);

  // Raises OnClick, as a click by the user does.
  virtual void Click();

  // The form this control sits on, directly or through its parents.
  TForm* ParentForm() const;

  // The Qt widget behind the control: for the layer itself and for tests.
  QWidget* Handle() const { return widget_; }

 protected:
  // Takes ownership of the widget, which must have no parent yet.
  TControl(TComponent* AOwner, QWidget* widget, int width, int height, bool visible = true);

  // Moves the widget to the stored bounds. Forms, whose size is the outer
  // size of a window, place themselves differently.
  virtual void ApplyBounds();
  // Shows or hides the widget as Visible says.
  virtual void ApplyVisible();
  // Records bounds the widget took by itself (a label fitting its text, a
  // window the user moved) without moving it again.
  void AdoptBounds(int left, int top, int width, int height);

 private:
  QWidget* widget_;
  TWinControl* parent_ = nullptr;
  int left_ = 0;
  int top_ = 0;
  int width_;
  int height_;
  bool visible_ = true;
  bool enabled_ = true;
  bool hasOwnFont_ = false;
  TFont font_;
  std::string accessibleDescription_;
  TNotifyEvent onClick_;
};

class TWinControl : public TControl {
 public:
  ~TWinControl() override;

  int ControlCount() const { return static_cast<int>(controls_.size()); }
  TControl* Controls(int index) const { return controls_.at(index); }

  bool TabStop() const { return tabStop_; }
  void SetTabStop(bool value);
  // Position among the parent's windowed controls in keyboard order.
  int TabOrder() const;
  void SetTabOrder(int value);

  bool Focused() const;
  void SetFocus();

  // The widget that holds this control's children.
  virtual QWidget* ClientHandle() const { return Handle(); }

 protected:
  TWinControl(TComponent* AOwner, QWidget* widget, int width, int height, bool tabStop,
              bool visible = true);

  // A child was added, removed, moved or resized.
  virtual void ControlsChanged() {}

  // Appends the controls that Tab visits inside this one, in keyboard order.
  void CollectTabStops(std::vector<TWinControl*>& stops) const;

 private:
  friend class TControl;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);

  std::vector<TControl*> controls_;    // in the order they got this parent
  std::vector<TWinControl*> tabList_;  // windowed children in keyboard order
  bool tabStop_;
};

}  // namespace vcl
