// The program's entry: bring up the application, create the main window,
// run until the main window closes.

#include "vcl/WinMain.h"
#include "forms/MainForm.h"
#include "vcl/Application.h"
#include "vcl/Exception.h"
#include "vcl/Translation.h"

int WinMain(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
  try {
    vcl::Application->Initialize();
    vcl::Application->CreateForm(forms::Form1);
    vcl::Application->Run();
  } catch (const std::exception& error) {
    // A program that could not start says so, and says it failed.
    vcl::Application->ShowException(error);
    return 1;
  } catch (...) {
    //: The one line the program prints when it could not start, for a
    //: failure that says nothing of itself.
    vcl::Application->ShowException(
        vcl::Exception(vcl::Translate("Start-up", "start-up failed with an unknown error")));
    return 1;
  }
  return 0;
}
