// The main window's timer rests while no row runs, and nothing the user sees
// may change for it. Each session runs on two windows side by side on the
// fake clock: one ticked on every beat, as a timer that never rests ticks,
// and one ticked only on the beats its timer is awake for. After every beat
// and every action both show the same in every row, and the timer is awake
// exactly while a row runs. That its ticks keep their beat across a rest is
// the timer's own test (tests/vcl/ControlsTest.cpp).

#include <ostream>
#include <string>
#include <vector>

#include "forms/MainFormFixture.h"
#include "support/CaseNames.h"

namespace {

enum class Action { Click, Reset, Suspend };

struct Step {
  std::int64_t at;  // ms of the clock since the window was made
  Action action;
  int row = 0;
  std::int64_t suspended = 0;   // Suspend: ms the machine sleeps from at
  const char* shows = nullptr;  // what the row shows right after, where checked
};

struct Session {
  const char* why;
  std::vector<Step> steps;
  std::int64_t until;  // beats go on to here after the last step
};

void PrintTo(const Session& session, std::ostream* out) {
  *out << session.why;
}

Step Click(std::int64_t at, int row, const char* shows = nullptr) {
  return Step{at, Action::Click, row, 0, shows};
}
Step Reset(std::int64_t at, int row, const char* shows = nullptr) {
  return Step{at, Action::Reset, row, 0, shows};
}
// The clock the rows read counts the time asleep; the beat's clock stands
// still, so every later beat comes that much later on the rows' clock.
Step Suspend(std::int64_t at, std::int64_t suspended) {
  return Step{at, Action::Suspend, 0, suspended, nullptr};
}

class TimerRestTest : public MainFormTest, public ::testing::WithParamInterface<Session> {
 protected:
  TimerRestTest() : always_(std::make_unique<forms::TForm1>(nullptr)) {
    always_->Show();
    // Ticks come only where the session says. The resting window keeps its
    // real timer, too slow to tick here, for its rest and wake.
    always_->Timer1->SetEnabled(false);
    form_->Timer1->SetInterval(3'600'000);
  }

  counting::TRowController& AlwaysRow(int index) { return *always_->Rows->Items(index); }

  void Compare(const std::string& when) {
    bool anyRunning = false;
    for (int i = 0; i < forms::TForm1::RowCount; ++i) {
      EXPECT_EQ(Shown(i), AlwaysRow(i).TimeLabel->Caption()) << "row " << i + 1 << ", " << when;
      anyRunning = anyRunning || Row(i).Running();
    }
    EXPECT_EQ(form_->Timer1->Ticking(), anyRunning) << when;
    EXPECT_TRUE(form_->Timer1->Active()) << when;
  }

  // Every beat up to the clock's time `to` (ms since the start).
  void BeatsUpTo(std::int64_t to) {
    while (nextBeat_ <= to) {
      clock_.Advance(nextBeat_ - Since());
      always_->Timer1Timer(always_->Timer1);
      if (form_->Timer1->Ticking()) {
        Tick();
      }
      Compare("at the beat " + std::to_string(nextBeat_) + " ms");
      nextBeat_ += 1000;
    }
    clock_.Advance(to - Since());
  }

  void Do(const Step& step) {
    BeatsUpTo(step.at);
    switch (step.action) {
      case Action::Click:
        QTest::mouseClick(Row(step.row).RunBox->Handle(), Qt::LeftButton);
        QTest::mouseClick(AlwaysRow(step.row).RunBox->Handle(), Qt::LeftButton);
        break;
      case Action::Reset:
        QTest::mouseClick(Row(step.row).ResetButton->Handle(), Qt::LeftButton);
        QTest::mouseClick(AlwaysRow(step.row).ResetButton->Handle(), Qt::LeftButton);
        break;
      case Action::Suspend:
        clock_.Advance(step.suspended);
        nextBeat_ += step.suspended;
        break;
    }
    const std::string when = "right after the step at " + std::to_string(step.at) + " ms";
    Compare(when);
    if (step.shows != nullptr) {
      EXPECT_EQ(Shown(step.row), step.shows) << "row " << step.row + 1 << ", " << when;
    }
  }

  std::int64_t Since() const { return clock_.Now() - start_; }

  std::unique_ptr<forms::TForm1> always_;
  const std::int64_t start_ = clock_.Now();
  std::int64_t nextBeat_ = 1000;
};

TEST_P(TimerRestTest, EveryRowShowsWhatANeverRestingTimerShows) {
  EXPECT_FALSE(form_->Timer1->Ticking()) << "no row runs at the start";
  for (const Step& step : GetParam().steps) {
    Do(step);
  }
  BeatsUpTo(GetParam().until);
}

constexpr std::int64_t kHour = 3'600'000;

// All eleven started 10 ms apart, stopped from the bottom 100 ms apart from
// 4 s on, the last at 5 s; then one started again.
std::vector<Step> EveryRowStartedThenStoppedInTurn() {
  std::vector<Step> steps;
  for (int row = 0; row < forms::TForm1::RowCount; ++row) {
    steps.push_back(Click(10 * (row + 1), row));
  }
  for (int row = forms::TForm1::RowCount - 1; row >= 0; --row) {
    steps.push_back(Click(5000 - 100 * row, row, row == 0 ? "00:00:04" : nullptr));
  }
  steps.push_back(Click(9999, 6));
  return steps;
}

INSTANTIATE_TEST_SUITE_P(
    Sessions, TimerRestTest,
    ::testing::Values(
        Session{
            "started and stopped within one second",
            {Click(300, 0), Click(800, 0, "00:00:00"), Click(1200, 0), Click(2900, 0, "00:00:02")},
            5000},
        Session{"started and stopped within one second across a beat",
                {Click(100, 5), Click(1950, 5, "00:00:01")},
                4000},
        Session{"every row stopped, then one started again on the same beat",
                {Click(200, 1), Click(250, 2), Click(3500, 1, "00:00:03"),
                 Click(3600, 2, "00:00:03"), Click(10'400, 1), Click(12'700, 1, "00:00:05")},
                15'000},
        Session{"a stopped row reset while the timer rests",
                {Click(50, 3), Click(5300, 3, "00:00:05"), Reset(7000, 3, "00:00:00"),
                 Reset(7500, 4, "00:00:00")},
                9000},
        Session{"a running row reset goes on from zero",
                {Click(400, 4), Reset(2500, 4, "00:00:00"), Click(6800, 4, "00:00:04")},
                8000},
        Session{"every row at once", EveryRowStartedThenStoppedInTurn(), 12'000},
        Session{"a suspend while a row runs",
                {Click(500, 6), Suspend(1500, kHour), Click(kHour + 4200, 6, "01:00:03")},
                kHour + 6000},
        Session{"a suspend while no row runs, then a row started",
                {Click(100, 7), Click(900, 7), Suspend(2500, 2 * kHour), Click(2 * kHour + 3300, 7),
                 Click(2 * kHour + 5400, 7, "00:00:02")},
                2 * kHour + 7000}),
    testing_support::NamedByWhy());

}  // namespace
