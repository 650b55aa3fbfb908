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
// ends its modal loop with mrCancel; closing any other form hides it
// (FormModal.cpp).
//
// Around the form are rooms of their own: its Qt window, the one door from
// the window system (FormWindow.h); how its bounds settle around the frame
// (FrameSettling.h); where it goes on the monitors (Placement.h, with the
// monitors gathered in Screens.h).

#include <memory>
#include <string>
#include <string_view>

#include "vcl/Control.h"
#include "vcl/StandardControls.h"
#include "vcl/windowing/FormWindow.h"
#include "vcl/windowing/FrameSettling.h"

class QEventLoop;
class QPoint;
class QScreen;
class QScrollArea;

namespace vcl {

class MonitorWatch;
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

// FormWindowEvents comes first: the window is made, and told of the form,
// before TWinControl takes it.
class TForm : private FormWindowEvents, public TWinControl {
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
  // What the window reports (FormWindow.h).
  void WindowFramed(const Margins& frame, bool sized) override;
  void WindowExposed(const Margins& frame, bool sized) override;
  void WindowMoved(const Rect& inner) override;
  void WindowResized(const Rect& inner) override;
  void WindowRescaling() override;
  void WindowRescaled(const Margins& frame, const Rect& inner) override;
  void CloseRequested() override;
  void EscPressed() override;
  bool TabPressed(bool forward) override;

  void ApplyWindowFlags();
  void ApplyScrollBars();
  void ApplyFixedSize();
  // Applies what the frame settling decided, if anything.
  void Settle(const std::optional<Reframed>& reframed);
  // A move or resize of the window: the user's doing, once the frame is
  // settled.
  void WindowGeometryChanged(const Rect& inner);
  // The monitor the user is at (see Placement.h), as Qt knows it.
  QScreen* ChooseScreen() const;
  // Where a window of this outer size stands centred on the monitor it was
  // last centred on.
  QPoint CentredPosition(int width, int height) const;
  // After the monitors or their panels changed: a window no longer whole on
  // them is brought onto one.
  void MonitorsChanged();
  // Gives the focus back to control, which had it before this form showed.
  static void RestoreFocus(QWidget* control);

  QWidget* window_;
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
  FrameSettling settling_;
  // Set while the form moves or resizes its window itself: what Qt reports
  // meanwhile is the form's own doing.
  bool adjusting_ = false;
  // The monitor a centred window was last centred on: its frame, once
  // reported, centres it there again, wherever the pointer has gone since.
  // Forgotten when the monitor goes.
  QScreen* centredOn_ = nullptr;
  std::unique_ptr<MonitorWatch> monitorWatch_;
  TNotifyEvent onCreate_;
};

}  // namespace vcl
