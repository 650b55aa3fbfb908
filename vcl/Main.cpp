// The process entry. The application object exists from before WinMain to
// after it, as the program's forms expect; destroying it frees every form.

#include <string>

#include "vcl/Application.h"
#include "vcl/WinMain.h"

int main(int argc, char** argv) {
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  }
  vcl::TApplication application(argc, argv);
  return WinMain(nullptr, nullptr, commandLine.data(), vcl::SW_SHOWNORMAL);
}
