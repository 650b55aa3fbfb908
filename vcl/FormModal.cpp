// How a form closes: the main form ends the program, a modal form ends its
// modal loop, any other form hides; the modal loop itself, and the focus's
// return to where the user was when a modal form opened.

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/PaintBatch.h"
#include "vcl/Translation.h"

namespace vcl {

void TForm::Close() {
  if (modalLoop_ != nullptr) {
    SetModalResult(mrCancel);
  } else if (Application != nullptr && Application->MainForm() == this) {
    Application->Terminate();
  } else {
    Hide();
  }
}

void TForm::SetModalResult(int value) {
  modalResult_ = value;
  if (modalResult_ != mrNone && modalLoop_ != nullptr) {
    modalLoop_->exit();
  }
}

int TForm::ShowModal() {
  if (Visible() || modalLoop_ != nullptr) {
    //: A fault of the program, shown in an error box.
    throw Exception(Translate("Errors", "Cannot make a visible window modal"));
  }
  modalResult_ = mrNone;
  window_->setWindowModality(Qt::ApplicationModal);
  if (Application != nullptr && Application->MainForm() != nullptr &&
      Application->MainForm() != this) {
    // Lets the window manager keep the dialog above the window it belongs to.
    window_->winId();
    window_->windowHandle()->setTransientParent(Application->MainForm()->Handle()->windowHandle());
  }
  const QPointer<QWidget> focused = QApplication::focusWidget();
  Show();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (modalResult_ == mrNone) {
    PaintBatch::PaintTaken();  // not held back until the loop ends
    loop.exec(QEventLoop::DialogExec);
  }
  modalLoop_ = nullptr;
  Hide();
  window_->setWindowModality(Qt::NonModal);
  RestoreFocus(focused);
  return modalResult_;
}

void TForm::RestoreFocus(QWidget* control) {
  // The user goes on from the control they were on when this form opened,
  // however it was opened. Left alone, the window they return to would
  // focus whatever was clicked to open it.
  if (control == nullptr || !control->isVisible() || !control->isEnabled()) {
    return;
  }
  control->setFocus(Qt::ActiveWindowFocusReason);
  control->window()->activateWindow();
}

}  // namespace vcl
