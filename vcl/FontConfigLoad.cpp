#include "vcl/FontConfigLoad.h"

#include <dlfcn.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <system_error>

namespace vcl {

namespace {

using FcInitFunction = int (*)();

// Qt's X11 connection takes DESKTOP_STARTUP_ID out of the environment while
// the load runs. unsetenv(3) moves every variable after it down by one, and a
// getenv(3) of fontconfig's at that moment could miss the one that moved past
// it; put last, it has nothing after it to move.
void PutStartupIdLast() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  if (id == nullptr) {
    return;
  }
  const std::string value = id;
  ::unsetenv("DESKTOP_STARTUP_ID");
  ::setenv("DESKTOP_STARTUP_ID", value.c_str(), 1);
}

}  // namespace

FontConfigLoad::FontConfigLoad() {
  // Found in the process, not linked: where Qt's font database is not
  // fontconfig's there is nothing to read ahead.
  const auto init = reinterpret_cast<FcInitFunction>(::dlsym(RTLD_DEFAULT, "FcInit"));
  if (init == nullptr) {
    return;
  }
  // Qt sets the locale from the environment as it starts; fontconfig reads
  // numbers in its files by the locale's decimal point. Setting it first
  // makes Qt's call change nothing under the load.
  std::setlocale(LC_ALL, "");
  PutStartupIdLast();
  try {
    thread_ = std::thread([init] { init(); });
  } catch (const std::system_error&) {
    // No thread to spare: Qt reads it as it always has.
  }
}

FontConfigLoad::~FontConfigLoad() {
  if (thread_.joinable()) {
    thread_.join();
  }
}

}  // namespace vcl
