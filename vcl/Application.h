#pragma once
// The application object: it opens the display, creates the forms (the first
// one becomes the main form), runs the message loop and shows exceptions.
//
// Exactly one exists; the process entry (see Main.cpp) creates it before the
// program's WinMain runs and destroys it, with every form it owns, after.

#include <functional>
#include <memory>
#include <string>

#include "vcl/Component.h"
#include "vcl/Form.h"

class QApplication;

namespace vcl {

class CaretBlinkTimeout;

class TApplication : public TComponent {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Opens the display. Throws EDisplayError, with a message fit for the user,
  // when no window can be shown.
  void Initialize();

  // Creates a form owned by the application and stores it in reference. The
  // first form created this way is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    T* form = new T(this);
    reference = form;
    if (mainForm_ == nullptr) {
      mainForm_ = form;
    }
  }

  // Shows the main form and handles messages until Terminate is called.
  void Run();
  void Terminate();

  TForm* MainForm() const { return mainForm_; }

  // The name the program goes by in messages: its executable's name.
  const std::string& Title() const { return title_; }

  // Tells the user about an exception: one line on standard error, and an
  // error box while a display is open.
  void ShowException(const std::exception& error);

  // The default handling for an exception that a handler let out: OnException
  // if one is set, ShowException otherwise. Never throws.
  void HandleException(TObject* Sender, const std::exception& error) noexcept;

  std::function<void(TObject* Sender, const std::exception& error)> OnException;

 private:
  int& argc_;
  char** argv_;
  std::string title_;
  std::unique_ptr<QApplication> qtApplication_;
  std::unique_ptr<CaretBlinkTimeout> caretBlink_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
};

// The one application object, while it exists.
extern TApplication* Application;

}  // namespace vcl
