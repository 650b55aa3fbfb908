#pragma once
// A top-level window built from a form description.
//
// Left, Top, Width and Height are the outer bounds of the window, frame
// included; ClientWidth and ClientHeight are the area inside it. The frame is
// known only once the window manager has framed the window, so the inner size
// is corrected then to keep the outer size. The client area scrolls
// vertically when its controls do not fit, and never horizontally while
// HorzScrollBarVisible is false.
//
// A form class derived from TForm calls LoadDescription from its constructor
// (see FormLoader.h); that builds the children, binds them and raises
// OnCreate. Closing the main form ends the application; closing a modal form
// ends its modal loop with mrCancel; closing any other form hides it.

#include <string>
#include <string_view>

#include "vcl/Control.h"
#include "vcl/StandardControls.h"

class QEventLoop;
class QPoint;
class QScreen;
class QScrollArea;

namespace vcl {

class FormWindow;
struct TFormBinder;

enum class TFormBorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class TFormStyle { Normal, StayOnTop };
enum class TPosition { Designed, ScreenCenter };

struct TBorderIcons {
  bool SystemMenu = true;
  bool Minimize = true;
  bool Maximize = true;
  bool operator==(const TBorderIcons&) const = default;
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);

  TFormBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return borderIcons_; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return formStyle_; }
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }

  bool HorzScrollBarVisible() const { return horzScrollBarVisible_; }
  void SetHorzScrollBarVisible(bool value);
  bool VertScrollBarVisible() const { return vertScrollBarVisible_; }
  void SetVertScrollBarVisible(bool value);

  // The resolution the description was designed at, and its font's line
  // height there. Qt scales for the screen by itself, so both are kept only
  // for the record.
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
  int TextHeight() const { return textHeight_; }
  void SetTextHeight(int value) { textHeight_ = value; }

  const TNotifyEvent& OnCreate() const { return onCreate_; }
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }

  void Show();
  void Hide();
  void Close();

  // Shows the form and runs a loop until it closes or ModalResult is set.
  // Every other window takes no input meanwhile, but timers keep ticking.
  int ShowModal();
  bool Modal() const { return modalLoop_ != nullptr; }
  int ModalResult() const { return modalResult_; }
  void SetModalResult(int value);

  QWidget* ClientHandle() const override;

  // Outer bounds. Setting the outer width or height here makes the frame
  // come out of the inner area once it is known; setting ClientWidth or
  // ClientHeight keeps the inner size instead.
  void SetBounds(int left, int top, int width, int height) override;

 protected:
  // Builds the form from its description; see FormLoader.h for the template
  // that a form class calls.
  void LoadDescription(std::string_view description, const TFormBinder& binder);

  void ApplyBounds() override;
  void ApplyVisible() override;
  void ControlsChanged() override;

 private:
  friend class FormWindow;

  void ApplyWindowFlags();
  void ApplyScrollBars();
  void ApplyFixedSize();
  // The monitor the user is at (see Placement.h), as Qt knows it.
  QScreen* ChooseScreen() const;
  // Where a window of this outer size stands centred on the monitor it was
  // last centred on.
  QPoint CentredPosition(int width, int height) const;
  // Called by the window after the monitors or their panels changed: a
  // window no longer whole on them is brought onto one.
  void MonitorsChanged();
  void PressCancelButton();
  // Gives the focus back to control, which had it before this form showed.
  static void RestoreFocus(QWidget* control);
  // Tab and Shift+Tab: the next or previous control in keyboard order.
  bool MoveFocus(bool forward);
  // Called by the window when the window manager may have framed it
  // (exposed: it has been shown on screen); settles the bounds once.
  void FrameMayHaveChanged(bool exposed);
  // Called by the window when it moved or resized: the user's doing, once the
  // frame is settled.
  void WindowGeometryChanged();

  FormWindow* window_;
  QScrollArea* scrollArea_;
  QWidget* client_;
  QEventLoop* modalLoop_ = nullptr;
  std::string caption_;
  TFormBorderStyle borderStyle_ = TFormBorderStyle::Sizeable;
  TBorderIcons borderIcons_;
  TFormStyle formStyle_ = TFormStyle::Normal;
  TPosition position_ = TPosition::Designed;
  bool horzScrollBarVisible_ = true;
  bool vertScrollBarVisible_ = true;
  int pixelsPerInch_ = 96;
  int textHeight_ = 13;
  int modalResult_ = mrNone;
  // Placed once: with the frame the window manager reported (Framed), or,
  // shown before any frame was reported, as it stands (Guessed).
  enum class Placement { Unplaced, Guessed, Framed };
  Placement placement_ = Placement::Unplaced;
  int frameLeft_ = 0, frameTop_ = 0, frameRight_ = 0, frameBottom_ = 0;
  bool adjusting_ = false;
  // On screen (exposed) since it was last shown. Before that no move or
  // resize can be the user's: it is the window manager still framing the
  // window, or answering an older request of ours.
  bool onScreen_ = false;
  bool keepClientWidth_ = false;
  bool keepClientHeight_ = false;
  TNotifyEvent onCreate_;
};

}  // namespace vcl
