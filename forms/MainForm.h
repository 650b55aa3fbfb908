#pragma once
// The main window: eleven stopwatch rows one under another, the "?" button
// that opens the About window, and the timer that refreshes every row once a
// second.
//
// It is the only door from the window system into the counting: it receives
// the clicks of every row's "R" button and run box, finds the row the clicked
// control belongs to, and calls that row. It owns the rows and their list;
// the rows' controls and its own described components belong to it as a
// window.
//
// While no row runs, no tick can change what a label shows: the timer rests
// then, so that the program wakes nothing while it waits, and its ticks go
// on on the same beat as soon as a row starts.
//
// The names are the window's classic ones, kept so that the description
// (MainForm.fd) and the code read alike. The two row handlers are named
// after row 1's controls (BitBtn1, CheckBox1) and serve that control of
// every row.

#include "counting/RowController.h"
#include "vcl/Form.h"
#include "vcl/List.h"
#include "vcl/Timer.h"

namespace vcl {
class TBitBtn;
}

namespace forms {

class TForm1 : public vcl::TForm {
 public:
  static constexpr int RowCount = 11;

  explicit TForm1(vcl::TComponent* AOwner);
  ~TForm1() override;

  // OnCreate: builds the eleven rows (their controls are made in code, not
  // described) and gives "?" its name and F1.
  void FormCreate(vcl::TObject* Sender);
  // Timer1's tick, once a second while a row runs: every row shows its time.
  void Timer1Timer(vcl::TObject* Sender);
  // A row's run box was clicked (any row's; Sender says which): the row
  // starts or stops.
  void CheckBox1Click(vcl::TObject* Sender);
  // A row's "R" button was pressed (any row's; Sender says which): the row
  // goes back to zero.
  void BitBtn1Click(vcl::TObject* Sender);
  // The "?" button: opens the About window, modal.
  void AboutBitBtnClick(vcl::TObject* Sender);

  // The row that owns the control, or null when no row does.
  counting::TRowController* FindRow(const vcl::TObject* control) const;

  // The one-second timer and the "?" button, as described in MainForm.fd.
  vcl::TTimer* Timer1 = nullptr;
  vcl::TBitBtn* AboutBitBtn = nullptr;
  // The eleven rows, top first, from FormCreate on.
  vcl::TList<counting::TRowController>* Rows = nullptr;

 private:
  void DestroyRows();
  void RestTimerWhileNoRowRuns();
};

// The one main window, once the application has created it.
extern TForm1* Form1;

}  // namespace forms
