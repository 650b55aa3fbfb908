#pragma once
// One stopwatch row of the main window: a name box, an "R" button, a run box
// and a time label, and the running time they stand for.
//
// The row creates its four controls on the window it is given (owner and
// parent both), keeps its accumulated time, and carries out its three
// actions: start or stop when the run box was clicked, show the time on each
// tick, and reset. It does not listen to its controls itself: the window
// receives their clicks and calls the row. Nothing reads the name box.

#include "counting/DayValue.h"
#include "vcl/Component.h"

namespace vcl {
class TBitBtn;
class TCheckBox;
class TEdit;
class TLabel;
class TObject;
class TWinControl;
}  // namespace vcl

namespace counting {

class TRowController {
 public:
  // Rows stand this many pixels apart, row 0 at the top.
  static constexpr int RowPitch = 20;

  // Creates the row's controls on window for the row at position index. The
  // window handles the clicks: onResetClick for "R", onRunBoxClick for the
  // run box.
  TRowController(int index, vcl::TWinControl* window, vcl::TNotifyEvent onResetClick,
                 vcl::TNotifyEvent onRunBoxClick);
  TRowController(const TRowController&) = delete;
  TRowController& operator=(const TRowController&) = delete;
  virtual ~TRowController();

  // Whether control is this row's "R" button, run box or time label. The name
  // box is not one the window needs to ask about.
  bool OwnsControl(const vcl::TObject* control) const;

  // The user has just ticked or cleared the run box. Starting takes a fresh
  // reading; stopping adds the time up to now and shows the total at once.
  void RunBoxClicked();
  // Adds the running time up to now, if running, and shows the total.
  void UpdateTime();
  // Sets the row back to zero now; a running row goes on from zero.
  void Reset();
  // Whether the row counts now: its run box is ticked.
  bool Running() const;

  vcl::TBitBtn* ResetButton = nullptr;
  vcl::TCheckBox* RunBox = nullptr;
  vcl::TEdit* NameEdit = nullptr;
  vcl::TLabel* TimeLabel = nullptr;
  DayValue LastReading = 0;
  DayValue Elapsed = 0;

 private:
  void AddTimeUpTo(DayValue now);
  void ShowElapsed();
};

}  // namespace counting
