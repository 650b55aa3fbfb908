#include "forms/MainForm.h"

#include <memory>

#include "forms/AboutForm.h"
#include "forms/FormDescriptions.h"
#include "vcl/FormLoader.h"
#include "vcl/StandardControls.h"
#include "vcl/Translation.h"

namespace forms {

TForm1* Form1 = nullptr;

namespace {

const vcl::TFormBindings<TForm1>& Bindings() {
  static const vcl::TFormBindings<TForm1> bindings{
      "TForm1",
      {
          vcl::BindField("Timer1", &TForm1::Timer1),
          vcl::BindField("AboutBitBtn", &TForm1::AboutBitBtn),
      },
      {
          vcl::BindHandler("FormCreate", &TForm1::FormCreate),
          vcl::BindHandler("Timer1Timer", &TForm1::Timer1Timer),
          vcl::BindHandler("AboutBitBtnClick", &TForm1::AboutBitBtnClick),
      }};
  return bindings;
}

}  // namespace

TForm1::TForm1(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
  try {
    LoadDescription(kMainFormDescription, Bindings().BinderFor(*this));
  } catch (...) {
    DestroyRows();  // no destructor runs for a half-built window
    throw;
  }
}

TForm1::~TForm1() {
  // The rows delete their own controls, so they go here, before the base class's destructor takes
  // down the window those controls sit on.
  DestroyRows();
}

void TForm1::DestroyRows() {
  // Rows is still null when loading fails before FormCreate; setting it back to null afterwards
  // makes a repeated call harmless.
  if (Rows != nullptr) {
    for (counting::TRowController* row : *Rows) {
      delete row;
    }
    delete Rows;
    Rows = nullptr;
  }
}

void TForm1::FormCreate(vcl::TObject*) {
  //: What a screen reader calls the "?" button, which opens the About
  //: window. The About window's own title stays "About Vantrel".
  AboutBitBtn->SetAccessibleName(vcl::Translate("MainWindow", "About Vantrel"));
  // "?" is out of the Tab order; F1 reaches it from anywhere in the window.
  AboutBitBtn->SetShortCut("F1");
  Rows = new vcl::TList<counting::TRowController>;
  for (int i = 0; i < RowCount; ++i) {
    Rows->Add(new counting::TRowController(
        i, this, [this](vcl::TObject* Sender) { BitBtn1Click(Sender); },
        [this](vcl::TObject* Sender) { CheckBox1Click(Sender); }));
  }
  RestTimerWhileNoRowRuns();
}

// A stopped row's label changes only when the row does (a stop shows its
// total, a reset its zero, at once), so a tick with no row running shows
// nothing new.
void TForm1::RestTimerWhileNoRowRuns() {
  bool anyRunning = false;
  for (const counting::TRowController* row : *Rows) {
    anyRunning = anyRunning || row->Running();
  }
  Timer1->SetResting(!anyRunning);
}

void TForm1::Timer1Timer(vcl::TObject*) {
  for (counting::TRowController* row : *Rows) {
    row->UpdateTime();
  }
}

counting::TRowController* TForm1::FindRow(const vcl::TObject* control) const {
  for (counting::TRowController* row : *Rows) {
    if (row->OwnsControl(control)) {
      return row;
    }
  }
  return nullptr;
}

void TForm1::CheckBox1Click(vcl::TObject* Sender) {
  if (counting::TRowController* row = FindRow(Sender)) {
    row->RunBoxClicked();
  }
  RestTimerWhileNoRowRuns();
}

void TForm1::BitBtn1Click(vcl::TObject* Sender) {
  if (counting::TRowController* row = FindRow(Sender)) {
    row->Reset();
  }
}

void TForm1::AboutBitBtnClick(vcl::TObject*) {
  // A fresh window for every click, owned by this one while it shows and
  // freed as soon as it closes.
  const std::unique_ptr<TAboutForm> about = std::make_unique<TAboutForm>(this);
  about->ShowModal();
}

}  // namespace forms
