#include "counting/RowController.h"

#include "counting/Clock.h"
#include "vcl/StandardControls.h"
#include "vcl/Translation.h"

namespace counting {

namespace {

// Every control of a row takes its place the same way before its own settings.
template <class T>
T* PlaceControl(vcl::TWinControl* window, int left, int top) {
  T* control = new T(window);
  control->SetTop(top);
  control->SetLeft(left);
  control->SetVisible(true);
  control->SetParent(window);
  return control;
}

}  // namespace

TRowController::TRowController(int index, vcl::TWinControl* window, vcl::TNotifyEvent onResetClick,
                               vcl::TNotifyEvent onRunBoxClick) {
  const int y = RowPitch * index;

  NameEdit = PlaceControl<vcl::TEdit>(window, 2, y + 1);
  NameEdit->SetText("");
  NameEdit->SetWidth(140);

  ResetButton = PlaceControl<vcl::TBitBtn>(window, 145, y + 2);
  ResetButton->SetWidth(18);
  ResetButton->SetHeight(18);
  ResetButton->SetOnClick(std::move(onResetClick));
  ResetButton->SetCaption("R");

  RunBox = PlaceControl<vcl::TCheckBox>(window, 165, y + 2);
  RunBox->SetWidth(18);
  RunBox->SetOnClick(std::move(onRunBoxClick));

  TimeLabel = PlaceControl<vcl::TLabel>(window, 185, y + 4);
  TimeLabel->SetCaption("00:00:00");

  // Screen readers say which row each control belongs to, counting from 1.
  // The time label keeps its text as its name, so that reading the row's
  // line reads its time.
  const std::string row = std::to_string(index + 1);
  //: What a screen reader calls a row's name box; %1 is the row's number
  //: (1 to 11).
  NameEdit->SetAccessibleName(vcl::Fill(vcl::Translate("Row", "Row %1 name"), {row}));
  //: What a screen reader calls a row's "R" button, which sets its time back
  //: to zero; %1 is the row's number.
  ResetButton->SetAccessibleName(vcl::Fill(vcl::Translate("Row", "Reset row %1"), {row}));
  //: What a screen reader calls a row's check box, which runs and stops its
  //: stopwatch; %1 is the row's number.
  RunBox->SetAccessibleName(vcl::Fill(vcl::Translate("Row", "Run row %1"), {row}));
  // A user on the row's "R" or run box who asks where they are hears the
  // row's time; the label itself cannot take the focus. It is read off the
  // label when asked, so that a tick tells screen readers nothing and writes
  // nothing but the label's text. Not even the focused control's change is
  // announced: Orca speaks a new description of the focused control at
  // once, every second here, and the same event is what would keep a
  // braille line showing the description current. Where-am-I gives the
  // time, current, in speech and braille alike.
  const auto shownTime = [this] { return TimeLabel->Caption(); };
  ResetButton->SetAccessibleDescriptionSource(shownTime);
  RunBox->SetAccessibleDescriptionSource(shownTime);

  LastReading = ReadClock();
  Elapsed = 0;
  ShowElapsed();
}

TRowController::~TRowController() {
  delete ResetButton;
  delete RunBox;
  delete TimeLabel;
  delete NameEdit;
}

bool TRowController::OwnsControl(const vcl::TObject* control) const {
  return control != nullptr &&
         (control == ResetButton || control == RunBox || control == TimeLabel);
}

bool TRowController::Running() const {
  return RunBox->Checked();
}

void TRowController::AddTimeUpTo(DayValue now) {
  // Summed in whole milliseconds: adding up millions of small day fractions
  // as doubles would drift.
  Elapsed =
      FromMilliseconds(ToMilliseconds(Elapsed) + ToMilliseconds(now) - ToMilliseconds(LastReading));
  LastReading = now;
}

void TRowController::ShowElapsed() {
  TimeLabel->SetCaption(FormatElapsed(Elapsed));
}

void TRowController::RunBoxClicked() {
  if (Running()) {
    LastReading = ReadClock();
  } else {
    AddTimeUpTo(ReadClock());
    ShowElapsed();
  }
}

void TRowController::UpdateTime() {
  if (Running()) {
    AddTimeUpTo(ReadClock());
  }
  ShowElapsed();
}

void TRowController::Reset() {
  Elapsed = 0;
  LastReading = ReadClock();
  ShowElapsed();
}

}  // namespace counting
