#include "vcl/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <QThreadPool>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "vcl/CaretBlink.h"
#include "vcl/FontConfigLoad.h"
#include "vcl/PaintBatch.h"
#include "vcl/SentPixels.h"
#include "vcl/Translation.h"
#include "vcl/windowing/DisplayCheck.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

std::string BaseName(const char* path) {
  const std::string text = path != nullptr ? path : "";
  const auto slash = text.find_last_of('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Without a session bus address, Qt's D-Bus use lets libdbus "autolaunch" a
// bus daemon of its own, which outlives the program. Point it at the user's
// bus where one exists, and at nothing otherwise.
void KeepDBusFromAutolaunching() {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
    return;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string userBus = runtime != nullptr ? std::string(runtime) + "/bus" : "";
  if (!userBus.empty() && ::access(userBus.c_str(), R_OK | W_OK) == 0) {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + userBus).c_str(), 1);
  } else {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  }
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : TComponent(nullptr), argc_(argc), argv_(argv), title_(BaseName(argc > 0 ? argv[0] : "")) {
  if (title_.empty()) {
    title_ = "application";
  }
  Application = this;
}

TApplication::~TApplication() {
  // Forms go while Qt is still up; Qt goes last.
  DestroyComponents();
  caretBlink_.reset();
  qtApplication_.reset();
  Application = nullptr;
}

void TApplication::Initialize() {
  if (qtApplication_ != nullptr) {
    return;
  }
#ifdef __GLIBC__
  // Qt's threads (the X connection's reader, D-Bus) allocate little and
  // seldom: in the main heap rather than in an arena each, whose first
  // pages would be the process's own for as long as it runs.
  mallopt(M_ARENA_MAX, 1);
#endif
  const std::string platform = ChoosePlatform(LookAtDisplays());
  KeepDBusFromAutolaunching();
  // The chosen platform (one entry of a forced list) is meant for this
  // process only, not for anything it might start: the user's value comes
  // back once Qt has read it.
  const char* forced = std::getenv("QT_QPA_PLATFORM");
  const bool wasForced = forced != nullptr;
  const std::string userValue = wasForced ? forced : "";
  ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  // On X11 Qt puts each repaint on screen as a shared-memory image, and the
  // X server answers every one with a completion event: two more wake-ups
  // on each tick that repaints a time, for windows so small (275 x 126,
  // 140 KB an image) that sending their pixels through the socket costs
  // less. Measured side by side in bench/ (docs/performance.md). Qt reads
  // the switch once, here; a value of the user's own is left as it is.
  const bool sharedMemoryChosen = std::getenv("QT_XCB_NO_MITSHM") != nullptr;
  if (!sharedMemoryChosen) {
    ::setenv("QT_XCB_NO_MITSHM", "1", 1);
  }
  {
    // fontconfig reads its files while Qt starts, and is done before the
    // environment changes again below (FontConfigLoad.h).
    const FontConfigLoad fonts;
    qtApplication_ = std::make_unique<QApplication>(argc_, argv_);
  }
  if (!sharedMemoryChosen) {
    ::unsetenv("QT_XCB_NO_MITSHM");
  }
  if (wasForced) {
    ::setenv("QT_QPA_PLATFORM", userValue.c_str(), 1);
  } else {
    ::unsetenv("QT_QPA_PLATFORM");
  }
  // The program decides when it ends: when its main form closes.
  QApplication::setQuitOnLastWindowClosed(false);
  // Qt's raster engine fills a large area (a window's background, a tall
  // scroll bar) on threads of the global pool, as many as it splits the
  // area into, which end 30 s after their last fill: each end a system
  // call that flushes the process's address translations on every
  // processor it ran on, a millisecond each time the window is resized or
  // uncovered and left. One thread, kept, does those fills for a window
  // this small and waits for the next without waking.
  QThreadPool* const pool = QThreadPool::globalInstance();
  pool->setMaxThreadCount(1);
  pool->setExpiryTimeout(-1);
  // Qt's own texts (the names of the actions a screen reader offers, its
  // dialogs' buttons) in the language the program speaks.
  InstallQtTranslations();
  caretBlink_ = std::make_unique<CaretBlinkTimeout>(CaretBlinkTimeout::kTimeoutMilliseconds,
                                                    ReleaseSentPixelsSoon);
}

void TApplication::Run() {
  if (mainForm_ == nullptr || terminated_) {
    return;
  }
  mainForm_->Show();
  if (!terminated_) {
    QApplication::exec();
  }
}

void TApplication::Terminate() {
  terminated_ = true;
  if (qtApplication_ != nullptr) {
    QCoreApplication::quit();
  }
}

void TApplication::ShowException(const std::exception& error) {
  std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.what());
  std::fflush(stderr);
  if (qtApplication_ != nullptr && QGuiApplication::platformName() != "offscreen") {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title_),
                    QString::fromStdString(error.what()), QMessageBox::Ok);
    // The main form stays on top; its error box must not hide behind it.
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    PaintBatch::PaintTaken();  // not held back until the box is closed
    box.exec();
  }
}

void TApplication::HandleException(TObject* Sender, const std::exception& error) noexcept {
  try {
    if (OnException) {
      OnException(Sender, error);
    } else {
      ShowException(error);
    }
  } catch (...) {
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), error.what());
  }
}

}  // namespace vcl
