#pragma once
// The real main window, built from its description on the offscreen
// platform, with the fake clock, shown as the program shows it.

#include <gtest/gtest.h>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "support/FakeClock.h"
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

  // The About window the main window has open now, if any.
  forms::TAboutForm* OpenAboutForm() {
    for (int i = 0; i < form_->ComponentCount(); ++i) {
      if (auto* about = dynamic_cast<forms::TAboutForm*>(form_->Components(i))) {
        return about;
      }
    }
    return nullptr;
  }

  // Clicks "?" and runs whileOpen inside the About window's modal loop.
  void ClickHelpAnd(const std::function<void(forms::TAboutForm&)>& whileOpen) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      forms::TAboutForm* about = OpenAboutForm();
      ASSERT_NE(about, nullptr);
      ASSERT_TRUE(about->Modal());
      ran = true;
      whileOpen(*about);
      // Whatever the test did, never leave a modal loop running.
      if (about->ModalResult() == vcl::mrNone) {
        about->Close();
      }
    });
    QTest::mouseClick(form_->AboutBitBtn->Handle(), Qt::LeftButton);
    EXPECT_TRUE(ran);
  }

  testing_support::FakeClock clock_;
  std::unique_ptr<forms::TForm1> form_;
};
