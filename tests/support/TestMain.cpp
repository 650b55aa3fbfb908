// Runs the widget tests headless: Qt's offscreen platform, one application
// object for the whole run, as the program has.

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>

#include <unistd.h>

#include "vcl/Application.h"

namespace {

// The offscreen platform says so whenever a window asks to be raised or
// sized by the window manager; that says nothing about the program.
QtMessageHandler standardHandler = nullptr;

void QuietOffscreenNotices(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  if (!message.startsWith("This plugin does not support")) {
    standardHandler(type, context, message);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The tests read the program's English words, whatever the language of
  // the shell they run from; the translation tests choose their languages.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
    ::unsetenv(variable);
  }
  ::setenv("LANG", "C.UTF-8", 1);
  // Qt wants a private runtime folder, and says so on every run without one.
  char runtime[] = "/tmp/vantrel-tests-XXXXXX";
  const bool madeRuntime = std::getenv("XDG_RUNTIME_DIR") == nullptr && ::mkdtemp(runtime);
  if (madeRuntime) {
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  vcl::TApplication application(argc, argv);
  application.Initialize();
  standardHandler = qInstallMessageHandler(QuietOffscreenNotices);
  const int result = RUN_ALL_TESTS();
  if (madeRuntime) {
    ::rmdir(runtime);
  }
  return result;
}
