// All eleven rows through a month of one-second ticks, stopped and restarted
// at random times: at every check each row matches the model to the
// millisecond. VANTREL_LONG_RUN_DAYS shortens it (the sanitizer build does).

#include <cstdlib>
#include <random>

#include "forms/MainFormFixture.h"
#include "forms/SessionCheck.h"

namespace {

int SimulatedDays() {
  const char* given = std::getenv("VANTREL_LONG_RUN_DAYS");
  return given != nullptr ? std::atoi(given) : 30;
}

TEST_F(MainFormTest, AMonthOfTicksLosesNoMillisecond) {
  form_->Timer1->SetEnabled(false);
  std::mt19937_64 random(30);
  std::uniform_int_distribution<int> anyRow(0, forms::TForm1::RowCount - 1);
  std::bernoulli_distribution actNow(1.0 / 3600);  // about once an hour
  std::uniform_int_distribution<std::int64_t> withinASecond(1, 999);
  SessionModel model(clock_.Now());
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    QTest::mouseClick(Row(i).RunBox->Handle(), Qt::LeftButton);
    model.Toggle(i);
  }
  const std::int64_t seconds = SimulatedDays() * 86'400LL;
  for (std::int64_t second = 1; second <= seconds; ++second) {
    if (actNow(random)) {
      // A click somewhere between two ticks.
      const std::int64_t early = withinASecond(random);
      clock_.Advance(1000 - early);
      model.AdvanceTo(clock_.Now());
      const int row = anyRow(random);
      QTest::mouseClick(Row(row).RunBox->Handle(), Qt::LeftButton);
      model.Toggle(row);
      ASSERT_TRUE(RowsMatch(*form_, model)) << "after a click at second " << second;
      clock_.Advance(early);
    } else {
      clock_.Advance(1000);
    }
    model.AdvanceTo(clock_.Now());
    Tick();
    model.Tick();
    if (second % 3600 == 0) {
      ASSERT_TRUE(RowsMatch(*form_, model)) << "at hour " << second / 3600;
    }
  }
  ASSERT_TRUE(RowsMatch(*form_, model));
}

}  // namespace
