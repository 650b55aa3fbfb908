// Each row action by every way a user has of doing it: the mouse, the
// keyboard, and an assistive technology's action. Whichever way a row is
// started, stopped or reset, it must count the same, to the millisecond on
// the fake clock: stopped time never counts, and a start counts from the
// moment of the start.

#include <vector>

#include "forms/MainFormFixture.h"
#include "support/CaseNames.h"
#include "support/InputPaths.h"

namespace {

using testing_support::InputPath;

enum class RowAction { Start, Stop, ResetRunning, ResetStopped };

struct PathCase {
  std::string why;
  RowAction action;
  InputPath path;

  friend void PrintTo(const PathCase& c, std::ostream* os) { *os << c.why; }
};

std::vector<PathCase> EveryPathOfEveryAction() {
  std::vector<PathCase> cases;
  auto add = [&](const char* what, RowAction action, InputPath path) {
    cases.push_back({std::string(what) + " by " + testing_support::PathName(path), action, path});
  };
  for (const InputPath path : testing_support::kCheckBoxPaths) {
    add("start", RowAction::Start, path);
    add("stop", RowAction::Stop, path);
  }
  for (const InputPath path : testing_support::kButtonPaths) {
    add("reset a running row", RowAction::ResetRunning, path);
    add("reset a stopped row", RowAction::ResetStopped, path);
  }
  return cases;
}

class RowActionByPath : public MainFormTest, public ::testing::WithParamInterface<PathCase> {
 protected:
  static constexpr int kRow = 4;

  RowActionByPath() { form_->Timer1->SetEnabled(false); }

  std::int64_t Elapsed() { return counting::ToMilliseconds(Row(kRow).Elapsed); }
  bool Running() { return Row(kRow).RunBox->Checked(); }
  void StartOrStop(InputPath path) { ASSERT_TRUE(Toggle(*Row(kRow).RunBox, path)); }
  void Reset(InputPath path) { ASSERT_TRUE(Press(*Row(kRow).ResetButton, path)); }

  // Every other row is as it started: stopped at 00:00:00.
  void ExpectOtherRowsUntouched() {
    for (int i = 0; i < forms::TForm1::RowCount; ++i) {
      if (i != kRow) {
        EXPECT_FALSE(Row(i).RunBox->Checked()) << "row " << i;
        EXPECT_EQ(Shown(i), "00:00:00") << "row " << i;
        EXPECT_EQ(counting::ToMilliseconds(Row(i).Elapsed), 0) << "row " << i;
      }
    }
  }
};

TEST_P(RowActionByPath, CountsExactlyTheRunningTime) {
  const InputPath path = GetParam().path;
  const InputPath mouse = InputPath::Mouse;
  switch (GetParam().action) {
    case RowAction::Start:
      TickAfter(10'000);  // ten stopped seconds, which must not count
      StartOrStop(path);
      EXPECT_TRUE(Running());
      TickAfter(2'500);
      EXPECT_EQ(Elapsed(), 2'500);
      EXPECT_EQ(Shown(kRow), "00:00:02");
      TickAfter(600);
      EXPECT_EQ(Elapsed(), 3'100);
      EXPECT_EQ(Shown(kRow), "00:00:03");
      break;
    case RowAction::Stop:
      StartOrStop(mouse);
      TickAfter(1'000);
      clock_.Advance(700);
      StartOrStop(path);  // stopping adds the time up to the stop
      EXPECT_FALSE(Running());
      EXPECT_EQ(Elapsed(), 1'700);
      EXPECT_EQ(Shown(kRow), "00:00:01");
      TickAfter(5'000);  // stopped: nothing more counts
      EXPECT_EQ(Elapsed(), 1'700);
      StartOrStop(mouse);
      TickAfter(1'400);
      EXPECT_EQ(Elapsed(), 3'100);
      EXPECT_EQ(Shown(kRow), "00:00:03");
      break;
    case RowAction::ResetRunning:
      StartOrStop(mouse);
      TickAfter(3'300);
      clock_.Advance(400);
      Reset(path);
      EXPECT_TRUE(Running());
      EXPECT_EQ(Elapsed(), 0);
      EXPECT_EQ(Shown(kRow), "00:00:00");
      TickAfter(1'000);  // counting on from the reset
      EXPECT_EQ(Elapsed(), 1'000);
      EXPECT_EQ(Shown(kRow), "00:00:01");
      break;
    case RowAction::ResetStopped:
      StartOrStop(mouse);
      TickAfter(2'000);
      StartOrStop(mouse);
      clock_.Advance(3'000);
      Reset(path);
      EXPECT_FALSE(Running());
      EXPECT_EQ(Elapsed(), 0);
      EXPECT_EQ(Shown(kRow), "00:00:00");
      TickAfter(1'000);
      EXPECT_EQ(Elapsed(), 0);
      EXPECT_EQ(Shown(kRow), "00:00:00");
      break;
  }
  ExpectOtherRowsUntouched();
}

INSTANTIATE_TEST_SUITE_P(EveryWayIn, RowActionByPath, ::testing::ValuesIn(EveryPathOfEveryAction()),
                         testing_support::NamedByWhy{});

}  // namespace
