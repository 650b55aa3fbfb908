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

  void FormCreate(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void CheckBox1Click(vcl::TObject* Sender);
  void BitBtn1Click(vcl::TObject* Sender);
  void AboutBitBtnClick(vcl::TObject* Sender);

  // The row that owns the control, or null when no row does.
  counting::TRowController* FindRow(const vcl::TObject* control) const;

  vcl::TTimer* Timer1 = nullptr;
  vcl::TBitBtn* AboutBitBtn = nullptr;
  vcl::TList<counting::TRowController>* Rows = nullptr;

 private:
  void DestroyRows();
};

// The one main window, once the application has created it.
extern TForm1* Form1;

}  // namespace forms
