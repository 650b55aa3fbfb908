/*
 * Drives one stopwatch row through real Qt mouse clicks and a hand-advanced clock, then compares
 * its stored time in milliseconds and its label text with exact values. A test moves the clock,
 * then either ticks the row or clicks one of its controls; the window's callbacks pass clicks on
 * to the row. The stored time keeps fractions of a second and whole days, while the label shows
 * whole seconds within one day, so many tests check both.
 */
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <random>

#include "counting/RowController.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"

namespace {

using counting::TRowController;

// One row on a bare window, its clicks wired as the main window wires them.
class RowTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture and look up row_ only when a click arrives, so they can be
  // handed over while row_ is still being built.
  RowTest()
      : window_(std::make_unique<vcl::TForm>(nullptr)),
        row_(std::make_unique<TRowController>(
            3, window_.get(), [this](vcl::TObject*) { row_->Reset(); },
            [this](vcl::TObject*) { row_->RunBoxClicked(); })) {}

  // A real click: the box changes, then the window tells the row.
  void Start() { SetRunning(true); }
  void Stop() { SetRunning(false); }
  void SetRunning(bool running) {
    // A click toggles, so Start on a running row would stop it. This check catches that, but a
    // failed ASSERT leaves only this helper and the test body carries on.
    ASSERT_NE(row_->RunBox->Checked(), running);
    QTest::mouseClick(row_->RunBox->Handle(), Qt::LeftButton);
    ASSERT_EQ(row_->RunBox->Checked(), running);
  }
  void TickAfter(std::int64_t milliseconds) {
    clock_.Advance(milliseconds);
    row_->UpdateTime();
  }
  std::string Shown() const { return row_->TimeLabel->Caption(); }
  std::int64_t ElapsedMs() const { return counting::ToMilliseconds(row_->Elapsed); }

  // Members are destroyed in reverse order, so the row goes first, while its window and the clock
  // still exist. Keep this order.
  testing_support::FakeClock clock_;
  std::unique_ptr<vcl::TForm> window_;
  std::unique_ptr<TRowController> row_;
};

TEST_F(RowTest, PlacesItsControlsAtItsRow) {
  // Row 3 stands at y = 60, rows being 20 px apart: the name box, "R", the
  // run box and the time, where the window shows them.
  struct Expected {
    const char* what;
    vcl::TControl* control;
    QRect place;
  };
  for (const Expected& e : {Expected{"name box", row_->NameEdit, QRect(2, 61, 140, 19)},
                            {"R", row_->ResetButton, QRect(145, 62, 18, 18)},
                            {"run box", row_->RunBox, QRect(165, 62, 18, 17)}}) {
    EXPECT_EQ(e.control->Handle()->geometry(), e.place) << e.what;
  }
  // The label fits its text, from (185, 64).
  EXPECT_EQ(row_->TimeLabel->Handle()->pos(), QPoint(185, 64));
  for (vcl::TControl* control :
       {static_cast<vcl::TControl*>(row_->NameEdit), static_cast<vcl::TControl*>(row_->ResetButton),
        static_cast<vcl::TControl*>(row_->RunBox), static_cast<vcl::TControl*>(row_->TimeLabel)}) {
    EXPECT_EQ(control->Parent(), window_.get());
    EXPECT_EQ(control->Owner(), window_.get());
    // The fixture never shows the window, so isVisible would be false here; isVisibleTo asks
    // whether the control would appear once the window does.
    EXPECT_TRUE(control->Handle()->isVisibleTo(window_->Handle()));
  }
  EXPECT_EQ(static_cast<QLineEdit*>(row_->NameEdit->Handle())->text(), "");
  EXPECT_EQ(static_cast<QPushButton*>(row_->ResetButton->Handle())->text(), "R");
  EXPECT_FALSE(static_cast<QCheckBox*>(row_->RunBox->Handle())->isChecked());
  EXPECT_EQ(static_cast<QCheckBox*>(row_->RunBox->Handle())->text(), "");
  EXPECT_EQ(static_cast<QLabel*>(row_->TimeLabel->Handle())->text(), "00:00:00");
  EXPECT_EQ(row_->Elapsed, 0.0);
}

TEST_F(RowTest, NeverStartedShowsZeroOnEveryTick) {
  for (int i = 0; i < 5; ++i) {
    TickAfter(1000);
    EXPECT_EQ(Shown(), "00:00:00");
  }
}

TEST_F(RowTest, CountsThreeTicks) {
  Start();
  TickAfter(1000);
  TickAfter(1000);
  TickAfter(1000);
  EXPECT_EQ(Shown(), "00:00:03");
  EXPECT_EQ(ElapsedMs(), 3000);
}

TEST_F(RowTest, StoppingKeepsTheTimeUpToTheClickAndShowsItAtOnce) {
  Start();
  TickAfter(1000);
  TickAfter(1000);
  clock_.Advance(700);
  // The ticks account for 2000 ms and the stop must add the 700 ms since the last one.
  Stop();
  EXPECT_EQ(ElapsedMs(), 2700);
  clock_.Advance(400);  // 3.1 s since the start, but only 2.7 s of it running
  row_->UpdateTime();
  EXPECT_EQ(ElapsedMs(), 2700);
  EXPECT_EQ(Shown(), "00:00:02");
}

TEST_F(RowTest, StopBeforeAnyTickKeepsTheFraction) {
  // Several short runs, each under a second, add up.
  for (int i = 0; i < 4; ++i) {
    Start();
    clock_.Advance(600);
    Stop();
    clock_.Advance(5000);
  }
  // Four runs of 600 ms make 2400 ms; dropping each run's fraction would leave 0. No tick occurs,
  // so the label text comes from the clicks alone.
  EXPECT_EQ(ElapsedMs(), 2400);
  EXPECT_EQ(Shown(), "00:00:02");
}

TEST_F(RowTest, RestartDoesNotCountTheStoppedInterval) {
  Start();
  TickAfter(1000);
  Stop();
  clock_.Advance(3'600'000);
  // The start must take a fresh clock reading, or the stopped hour would be added at the next
  // tick.
  Start();
  TickAfter(1000);
  EXPECT_EQ(ElapsedMs(), 2000);
  EXPECT_EQ(Shown(), "00:00:02");
}

TEST_F(RowTest, ResetOnAStoppedRowShowsZeroAtOnce) {
  Start();
  TickAfter(5000);
  Stop();
  QTest::mouseClick(row_->ResetButton->Handle(), Qt::LeftButton);
  EXPECT_EQ(Shown(), "00:00:00");
  EXPECT_EQ(row_->Elapsed, 0.0);
  EXPECT_FALSE(row_->RunBox->Checked());
  TickAfter(1000);
  EXPECT_EQ(Shown(), "00:00:00");
}

TEST_F(RowTest, ResetOnARunningRowStartsAgainFromZeroAtTheClick) {
  Start();
  TickAfter(5000);
  clock_.Advance(600);
  QTest::mouseClick(row_->ResetButton->Handle(), Qt::LeftButton);
  EXPECT_EQ(Shown(), "00:00:00");
  EXPECT_EQ(ElapsedMs(), 0);
  EXPECT_TRUE(row_->RunBox->Checked());
  // The 600 ms before the click are gone; a second after it is a second.
  TickAfter(1000);
  // A reset that zeroed the time but kept the last tick's reading would give 1600 here.
  EXPECT_EQ(ElapsedMs(), 1000);
  EXPECT_EQ(Shown(), "00:00:01");
}

TEST_F(RowTest, WrapsPastTwentyFourHours) {
  Start();
  // 25 h 3 min is 90,180 s; less 86,400 s for a day, that leaves 3,780 s, shown as 01:03:00. Only
  // the label wraps.
  TickAfter((25 * 3600 + 3 * 60) * 1000LL);
  EXPECT_EQ(Shown(), "01:03:00");
  EXPECT_EQ(ElapsedMs(), (25 * 3600 + 3 * 60) * 1000LL);
}

TEST_F(RowTest, SumsUnevenTicksExactlyOverAMonth) {
  // Readings far from zero, a month of ticks that come late or early.
  std::mt19937_64 random(20261215);
  std::uniform_int_distribution<std::int64_t> step(1, 20 * 60 * 1000);
  Start();
  std::int64_t total = 0;
  // The limit is 2,592,000,000 ms, too large for a 32-bit int, hence the LL. The last step may
  // overshoot it, so the checks use total.
  while (total < 30LL * 86'400'000) {
    const std::int64_t ms = step(random);
    total += ms;
    TickAfter(ms);
  }
  EXPECT_EQ(ElapsedMs(), total);
  // The expected text comes from the project's own formatter, so this checks that the label is
  // current, not how it is formatted.
  EXPECT_EQ(Shown(), counting::FormatElapsed(counting::FromMilliseconds(total)));
}

TEST_F(RowTest, TypingANameChangesNoCount) {
  Start();
  TickAfter(1000);
  QTest::keyClicks(row_->NameEdit->Handle(), "Phone call with Åsa");
  EXPECT_EQ(row_->NameEdit->Text(), "Phone call with Åsa");
  EXPECT_EQ(ElapsedMs(), 1000);
  EXPECT_TRUE(row_->RunBox->Checked());
}

TEST_F(RowTest, OwnsItsButtonBoxAndLabelOnly) {
  EXPECT_TRUE(row_->OwnsControl(row_->ResetButton));
  EXPECT_TRUE(row_->OwnsControl(row_->RunBox));
  EXPECT_TRUE(row_->OwnsControl(row_->TimeLabel));
  // The name box belongs to the row, yet it must not count as a sender of row clicks.
  EXPECT_FALSE(row_->OwnsControl(row_->NameEdit));
  EXPECT_FALSE(row_->OwnsControl(window_.get()));
  EXPECT_FALSE(row_->OwnsControl(nullptr));
}

TEST_F(RowTest, DestroyingTheRowFreesItsControlsFromTheWindow) {
  EXPECT_EQ(window_->ComponentCount(), 4);
  EXPECT_EQ(window_->ControlCount(), 4);
  // The window outlives the row here, so each control must leave both its component list and its
  // control list.
  row_.reset();
  EXPECT_EQ(window_->ComponentCount(), 0);
  EXPECT_EQ(window_->ControlCount(), 0);
}

}  // namespace
