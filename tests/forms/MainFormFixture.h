#pragma once
// The real main window, built from its description on the offscreen
// platform, with the fake clock, shown as the program shows it.

#include <gtest/gtest.h>
#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "vcl/StandardControls.h"

class MainFormTest : public ::testing::Test {
 protected:
  MainFormTest() : form_(std::make_unique<forms::TForm1>(nullptr)) { form_->Show(); }

  counting::TRowController& Row(int index) { return *form_->Rows->Items(index); }
  void Tick() { form_->Timer1Timer(form_->Timer1); }
  void TickAfter(std::int64_t milliseconds) {
    clock_.Advance(milliseconds);
    Tick();
  }
  std::string Shown(int index) { return Row(index).TimeLabel->Caption(); }

  // The About windows the main window owns now: one while About is open, none
  // once it has closed.
  std::vector<forms::TAboutForm*> AboutForms() {
    std::vector<forms::TAboutForm*> found;
    for (int i = 0; i < form_->ComponentCount(); ++i) {
      if (auto* about = dynamic_cast<forms::TAboutForm*>(form_->Components(i))) {
        found.push_back(about);
      }
    }
    return found;
  }
  forms::TAboutForm* OpenAboutForm() {
    const std::vector<forms::TAboutForm*> found = AboutForms();
    return found.empty() ? nullptr : found.front();
  }

  // Clicks "?" and runs whileOpen inside the About window's modal loop. The
  // loop ends whatever goes wrong (no About window, the wrong one, a check
  // that fails, a wait that never ends), so a fault fails the test instead
  // of hanging it.
  void ClickHelpAnd(const std::function<void(forms::TAboutForm&)>& whileOpen) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      forms::TAboutForm* about = nullptr;
      const auto endModalLoop = qScopeGuard([&] {
        if (about == nullptr || about->ModalResult() == vcl::mrNone) {
          EndModalLoop();
        }
      });
      const std::vector<forms::TAboutForm*> found = AboutForms();
      ASSERT_EQ(found.size(), 1u) << "About windows owned by the main window";
      ASSERT_TRUE(found.front()->Modal()) << "the About window is not the modal one";
      about = found.front();
      ran = true;
      whileOpen(*about);
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
      ADD_FAILURE() << "the About window was still open after 20 s";
      EndModalLoop();
    });
    watchdog.start(20'000);
    QTest::mouseClick(form_->AboutBitBtn->Handle(), Qt::LeftButton);
    EXPECT_TRUE(ran) << "\"?\" opened no modal loop";
  }

  // Closes the modal window on top, as its close box would; its loop ends.
  static void EndModalLoop() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      modal->close();
    }
  }

  testing_support::FakeClock clock_;
  std::unique_ptr<forms::TForm1> form_;
};
