#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

#include "support/InputPaths.h"
#include "vcl/CaretBlink.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"
#include "vcl/Timer.h"
#include "vcl/TimerBeat.h"

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() : form_(std::make_unique<vcl::TForm>(nullptr)) {
    form_->SetFont(vcl::TFont{});  // "MS Sans Serif", height -11
    form_->Show();
  }
  template <class T>
  T* Make() {
    T* control = new T(form_.get());
    control->SetParent(form_.get());
    return control;
  }
  std::unique_ptr<vcl::TForm> form_;
};

TEST_F(ControlsTest, CheckBoxClickComesOnceForEveryChangeOfState) {
  auto* box = Make<vcl::TCheckBox>();
  std::vector<bool> seen;  // the state each OnClick found
  box->SetOnClick([&](vcl::TObject* Sender) {
    EXPECT_EQ(Sender, box);
    seen.push_back(box->Checked());
  });
  using testing_support::InputPath;
  ASSERT_TRUE(Toggle(*box, InputPath::Mouse));
  ASSERT_TRUE(Toggle(*box, InputPath::Space));
  ASSERT_TRUE(Toggle(*box, InputPath::AccessibilityAction));
  box->SetChecked(true);  // the state it has: nothing
  box->SetChecked(false);
  box->SetChecked(false);
  ASSERT_TRUE(Toggle(*box, InputPath::AccessibilityAction));
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true}));
  EXPECT_TRUE(box->Checked());
}

TEST_F(ControlsTest, ButtonClickComesOnceForEveryPress) {
  auto* button = Make<vcl::TButton>();
  button->SetShortCut("F1");
  int clicks = 0;
  button->SetOnClick([&](vcl::TObject* Sender) {
    EXPECT_EQ(Sender, button);
    ++clicks;
  });
  for (const testing_support::InputPath path : testing_support::kButtonPaths) {
    const int before = clicks;
    ASSERT_TRUE(Press(*button, path));
    EXPECT_EQ(clicks, before + 1) << testing_support::PathName(path);
  }
  // The shortcut and the Press action, left to Qt's own timer: one click each,
  // a moment later.
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  QTest::keyClick(button->Handle(), Qt::Key_F1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks >= 6; }, 3000)) << clicks << " clicks after F1";
  ASSERT_TRUE(testing_support::DoAccessibleAction(button->Handle(),
                                                  QAccessibleActionInterface::pressAction()));
  EXPECT_TRUE(QTest::qWaitFor([&] { return clicks >= 7; }, 3000)) << clicks << " clicks";
  QTest::qWait(300);  // and no second click of either
  EXPECT_EQ(clicks, 7);
}

TEST_F(ControlsTest, LabelFitsItsText) {
  auto* label = Make<vcl::TLabel>();
  label->SetCaption("00:00:00");
  const int narrow = label->Width();
  EXPECT_GT(narrow, 0);
  EXPECT_GE(label->Width(), label->Handle()->sizeHint().width());
  EXPECT_EQ(label->Height(), label->Handle()->sizeHint().height());
  label->SetCaption("A much longer caption than before");
  EXPECT_GT(label->Width(), narrow);
  EXPECT_EQ(label->Handle()->width(), label->Width());
  label->SetAutoSize(false);
  label->SetWidth(10);
  EXPECT_EQ(label->Width(), 10);
}

TEST_F(ControlsTest, LabelShowsMarkupAsPlainText) {
  auto* label = Make<vcl::TLabel>();
  label->SetCaption("<b>bold?</b>");
  EXPECT_EQ(static_cast<QLabel*>(label->Handle())->textFormat(), Qt::PlainText);
}

TEST_F(ControlsTest, EditKeepsUnicodeText) {
  auto* edit = Make<vcl::TEdit>();
  edit->SetText("Überstunden — 残業 — ओवरटाइम");
  EXPECT_EQ(edit->Text(), "Überstunden — 残業 — ओवरटाइम");
}

TEST_F(ControlsTest, ClassicSansSerifMapsToAMetricMatch) {
  auto* label = Make<vcl::TLabel>();
  label->SetCaption("00:00:00");
  const QFontInfo info(label->Handle()->font());
  EXPECT_EQ(info.family(), "Liberation Sans");
  EXPECT_EQ(info.pixelSize(), 11);
  // A row's time label at x = 185 must end before the "?" button at x = 230.
  EXPECT_LE(label->Width(), 45);
}

TEST_F(ControlsTest, ButtonWithAModalResultHandsItToItsForm) {
  auto* button = Make<vcl::TButton>();
  int clicks = 0;
  button->SetOnClick([&](vcl::TObject*) { ++clicks; });
  button->SetModalResult(vcl::mrOk);
  QTest::mouseClick(button->Handle(), Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(form_->ModalResult(), vcl::mrOk);
}

TEST_F(ControlsTest, TabOrderFollowsParentingUnlessMoved) {
  auto* a = Make<vcl::TEdit>();
  auto* b = Make<vcl::TButton>();
  auto* c = Make<vcl::TCheckBox>();
  auto* d = Make<vcl::TEdit>();
  EXPECT_EQ(a->TabOrder(), 0);
  EXPECT_EQ(b->TabOrder(), 1);
  EXPECT_EQ(c->TabOrder(), 2);
  EXPECT_EQ(d->TabOrder(), 3);
  // Moved from last to second: a, d, b, c. Qt's own chain would still go by
  // creation (a, b, c, d), so the walk below tells the two apart both ways.
  d->SetTabOrder(1);
  EXPECT_EQ(d->TabOrder(), 1);
  EXPECT_EQ(b->TabOrder(), 2);
  EXPECT_EQ(c->TabOrder(), 3);
  b->SetTabStop(false);
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  // The controls that Tab and Shift+Tab reach from a, by letter.
  const auto walk = [&](Qt::Key key) {
    a->SetFocus();
    std::string visited;
    for (int i = 0; i < 3; ++i) {
      QTest::keyClick(QApplication::focusWidget(), key);
      const QWidget* focused = QApplication::focusWidget();
      visited += focused == a->Handle()   ? 'a'
                 : focused == b->Handle() ? 'b'
                 : focused == c->Handle() ? 'c'
                 : focused == d->Handle() ? 'd'
                                          : '?';
    }
    return visited;
  };
  // b is no tab stop; after the last stop, Tab comes round to the first.
  EXPECT_EQ(walk(Qt::Key_Tab), "dca");
  EXPECT_EQ(walk(Qt::Key_Backtab), "cda");
}

TEST(Timer, DefaultsToAPreciseSecondAndRunsOnlyWithAHandler) {
  vcl::TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000);
  EXPECT_FALSE(timer.Active());
  timer.SetOnTimer([](vcl::TObject*) {});
  EXPECT_TRUE(timer.Active());
  timer.SetEnabled(false);
  EXPECT_FALSE(timer.Active());
  timer.SetEnabled(true);
  timer.SetInterval(0);
  EXPECT_FALSE(timer.Active());
}

TEST(Timer, TicksOnlyFromTheMessageLoop) {
  vcl::TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(10);
  timer.SetOnTimer([&](vcl::TObject* Sender) {
    EXPECT_EQ(Sender, &timer);
    ++ticks;
  });
  EXPECT_EQ(ticks, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
}

// A real one-second timer, measured. A label that drops milliseconds shows a
// whole second less for a tick that comes even 1 ms early, so no tick may.
// Qt's coarse timers move a deadline up to 5 % to a round fraction of the
// second, early or late depending on where the deadline falls; four timers
// started an eighth of a second apart put at least one deadline where a
// coarse timer would fire 50 ms early.
TEST(Timer, TicksOfOneSecondNeverComeEarly) {
  constexpr int kTimers = 4;
  constexpr std::size_t kTicks = 2;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::unique_ptr<vcl::TTimer>> timers;
  std::vector<std::int64_t> started(kTimers);
  std::vector<std::vector<std::int64_t>> fired(kTimers);
  for (int i = 0; i < kTimers; ++i) {
    if (i > 0) {
      QTest::qWait(125);
    }
    timers.push_back(std::make_unique<vcl::TTimer>(nullptr));
    vcl::TTimer& timer = *timers.back();
    ASSERT_EQ(timer.Interval(), 1000);
    started[i] = clock.nsecsElapsed();
    timer.SetOnTimer([&, i](vcl::TObject*) {
      fired[i].push_back(clock.nsecsElapsed() - started[i]);
      if (fired[i].size() == kTicks) {
        timers[i]->SetEnabled(false);
      }
    });
  }
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return std::all_of(fired.begin(), fired.end(),
                           [&](const auto& ticks) { return ticks.size() == kTicks; });
      },
      10'000));
  for (int i = 0; i < kTimers; ++i) {
    for (std::size_t n = 0; n < kTicks; ++n) {
      const std::int64_t due = static_cast<std::int64_t>(n + 1) * 1'000'000'000;
      EXPECT_GE(fired[i][n], due) << "timer " << i << ", tick " << n + 1 << " came "
                                  << (due - fired[i][n]) / 1'000'000 << " ms early";
    }
  }
}

// The new interval holds from the moment it is set, in both directions: a
// running timer that kept its old one would first tick a second late here,
// or go on ticking every 20 ms.
TEST(Timer, ARunningTimerTakesANewIntervalAtOnce) {
  vcl::TTimer timer(nullptr);
  QElapsedTimer since;
  std::vector<std::int64_t> ticks;  // ms since the last change of interval
  timer.SetOnTimer([&](vcl::TObject*) { ticks.push_back(since.elapsed()); });
  ASSERT_TRUE(timer.Active());
  since.start();
  timer.SetInterval(20);
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 800))
      << ticks.size() << " ticks in " << since.elapsed() << " ms at 20 ms";

  since.restart();
  ticks.clear();
  timer.SetInterval(1000);
  QTest::qWait(700);
  // A tick already due when the interval changed may still come at once.
  const auto early = std::count_if(ticks.begin(), ticks.end(),
                                   [](std::int64_t at) { return at >= 50 && at < 950; });
  EXPECT_EQ(early, 0) << "ticks within 950 ms of going up to a second: " << ticks.size();
}

// A handler that opens a modal loop (as the error box for a handler's
// exception does) gets no tick of its own timer inside it: every tick would
// otherwise open another. Its ticks go on once it returns.
TEST(Timer, ATickNeverComesInsideItsOwnHandler) {
  vcl::TTimer timer(nullptr);
  timer.SetInterval(10);
  int depth = 0;
  int deepest = 0;
  int ticks = 0;
  timer.SetOnTimer([&](vcl::TObject*) {
    ++ticks;
    deepest = std::max(deepest, ++depth);
    if (ticks == 1) {
      QTest::qWait(100);  // ten ticks' worth of a loop inside the handler
    }
    --depth;
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 2000));
  EXPECT_EQ(deepest, 1);
}

// A real timer, measured: it ticks once, rests across the next beat and is
// woken halfway between two beats. Its next tick falls on its old beat,
// neither early nor a whole interval after the wake as a timer started
// afresh would tick; and none comes while it rests.
TEST(Timer, ARestingTimerTicksAgainOnItsOldBeat) {
  constexpr std::int64_t kInterval = 600'000'000;  // ns
  constexpr std::int64_t kLateness = 250'000'000;  // a fresh start would be 300 ms late
  vcl::TTimer timer(nullptr);
  timer.SetInterval(600);
  QElapsedTimer clock;
  std::vector<std::int64_t> ticks;  // ns since just before the timer started
  clock.start();
  timer.SetOnTimer([&](vcl::TObject*) {
    ticks.push_back(clock.nsecsElapsed());
    if (ticks.size() == 1) {
      timer.SetResting(true);
    }
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !ticks.empty(); }, 5000));
  EXPECT_TRUE(timer.Resting());
  EXPECT_TRUE(timer.Active()) << "a resting timer still runs, on its beat";
  EXPECT_FALSE(timer.Ticking());
  ASSERT_TRUE(QTest::qWaitFor([&] { return clock.nsecsElapsed() >= 5 * kInterval / 2; }, 5000));
  EXPECT_EQ(ticks.size(), 1u) << "a tick came while the timer rested";
  const std::int64_t woken = clock.nsecsElapsed();
  timer.SetResting(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks.size() >= 3; }, 5000));
  const std::int64_t beat = vcl::NextBeat(0, kInterval, woken);
  for (std::size_t n = 1; n < 3; ++n) {
    const std::int64_t due = beat + static_cast<std::int64_t>(n - 1) * kInterval;
    EXPECT_GE(ticks[n], due) << "tick " << n + 1 << " came " << (due - ticks[n]) / 1'000'000
                             << " ms early";
    EXPECT_LT(ticks[n], due + kLateness)
        << "tick " << n + 1 << " came " << (ticks[n] - due) / 1'000'000
        << " ms after its beat; woken " << (woken - beat + kInterval) / 1'000'000
        << " ms after the beat before";
  }
}

}  // namespace

namespace {

int rests = 0;

void CountRest() {
  ++rests;
}

TEST(CaretBlink, StopsWhenIdleAndStartsAgainOnInput) {
  QApplication::setCursorFlashTime(1000);
  vcl::TForm form(nullptr);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  form.Show();
  rests = 0;
  {
    vcl::CaretBlinkTimeout blink(50, CountRest);  // a real timer, only quicker
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::cursorFlashTime() == 0; }, 5000));
    EXPECT_EQ(rests, 1);
    QTest::keyClick(edit->Handle(), Qt::Key_A);
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([] { return rests == 2; }, 5000));
    // Leaving the program for another is its last input: it rests again
    // after it.
    QEvent leaving(QEvent::ApplicationDeactivate);
    QCoreApplication::sendEvent(qApp, &leaving);
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
    ASSERT_TRUE(QTest::qWaitFor([] { return rests == 3; }, 5000));
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
  }
  EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
}

}  // namespace
