// Runs the widget tests headless: Qt's offscreen platform, one application
// object for the whole run, as the program has.

#include <gtest/gtest.h>

#include <QString>
#include <QtGlobal>
#include <cstdlib>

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
  ::testing::InitGoogleTest(&argc, argv);
  vcl::TApplication application(argc, argv);
  application.Initialize();
  standardHandler = qInstallMessageHandler(QuietOffscreenNotices);
  return RUN_ALL_TESTS();
}
