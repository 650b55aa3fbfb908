#pragma once
// The standard controls the program's windows use: a single-line edit box, a
// push button (and the bitmap button, which here is the same button), a check
// box without a caption, and a static label.
//
// Setters that change nothing do nothing: no repaint and no event. A button
// raises OnClick once for each press, however it came: the mouse, Space,
// Enter or Return while it has the focus, its shortcut, or an assistive
// technology's Press action. A check box raises OnClick once for each change
// of its state, whoever made it, SetChecked included, as the classic control
// does; setting the state it already has raises nothing. The caption and
// other setters never raise events.

#include <string>

#include "vcl/Control.h"

class QLineEdit;
class QPushButton;
class QCheckBox;

namespace vcl {

class PaintedLabel;

// The results a modal form can end with.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);

  std::string Text() const;
  void SetText(const std::string& text);

 private:
  QLineEdit* edit_;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  // A cancel button is pressed by Esc anywhere on its form.
  bool Cancel() const { return cancel_; }
  void SetCancel(bool value) { cancel_ = value; }

  // Keys that press the button anywhere in its window, such as "F1" or
  // "Ctrl+R"; screen readers name them as its shortcut. Pressing them leaves
  // the focus where it is.
  const std::string& ShortCut() const { return shortCut_; }
  void SetShortCut(const std::string& keys);

  // A click hands this result to the form, which ends its modal loop.
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value) { modalResult_ = value; }

  void Click() override;

 private:
  QPushButton* button_;
  std::string caption_;
  std::string shortCut_;
  bool cancel_ = false;
  int modalResult_ = mrNone;
};

class TBitBtn : public TButton {
 public:
  explicit TBitBtn(TComponent* AOwner);
};

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);

  bool Checked() const;
  void SetChecked(bool value);

 private:
  QCheckBox* box_;
};

// Not a windowed control: it never takes focus. With AutoSize (the default)
// it fits itself to its text each time the text changes. A screen reader
// reads its text as its name, unless it is given an accessible name; a new
// caption is not announced, the reader reads it the next time it asks.
class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);

 protected:
  void ApplyBounds() override;

 private:
  void FitToText();

  PaintedLabel* label_;
  std::string caption_;
  bool autoSize_ = true;
};

}  // namespace vcl
