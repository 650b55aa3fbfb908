#pragma once
// The real main window, built from its description on the offscreen
// platform, with the fake clock, shown as the program shows it.

#include <gtest/gtest.h>

#include <memory>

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

  testing_support::FakeClock clock_;
  std::unique_ptr<forms::TForm1> form_;
};
