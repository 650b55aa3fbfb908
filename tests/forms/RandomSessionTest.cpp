// Thousands of random user actions on the real main window, each by a way in
// drawn at random (the mouse, a key or an assistive technology's action), each
// followed by a comparison of every row with the independent model. The seed
// is printed with any failure; VANTREL_SEED=<seed> replays that session.

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "forms/MainFormFixture.h"
#include "forms/SessionCheck.h"
#include "support/InputPaths.h"

namespace {

using testing_support::InputPath;
using testing_support::PathName;

std::uint64_t SessionSeed() {
  if (const char* given = std::getenv("VANTREL_SEED")) {
    return std::strtoull(given, nullptr, 10);
  }
  return std::random_device{}();
}

// Text in several scripts, with the odd control character.
const char* const kSnippets[] = {"Meeting", "Ünïcødé", "会议记录", "Встреча",  "اجتماع", "🕒⏱",
                                 "a\tb",    "",        "R",        "00:00:00", "' \" \\"};

// Types text of any script, one character at a time, as an input method
// delivers it (QTest::keyClicks knows only ASCII).
void TypeText(QWidget* widget, const QString& text) {
  for (const char32_t codePoint : text.toUcs4()) {
    const QString character = QString::fromUcs4(&codePoint, 1);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
  }
}

class RandomSession : public MainFormTest {
 protected:
  RandomSession() : seed_(SessionSeed()), random_(seed_), model_(clock_.Now()) {
    // Ticks come only when the session says so, also inside the About window.
    form_->Timer1->SetEnabled(false);
  }

  int AnyRow() {
    return std::uniform_int_distribution<int>(0, forms::TForm1::RowCount - 1)(random_);
  }
  template <std::size_t N>
  InputPath AnyOf(const InputPath (&paths)[N]) {
    return paths[std::uniform_int_distribution<std::size_t>(0, N - 1)(random_)];
  }
  const char* AnySnippet() {
    return kSnippets[std::uniform_int_distribution<std::size_t>(0,
                                                                std::size(kSnippets) - 1)(random_)];
  }

  void AdvanceClock() {
    // From a millisecond to three days, evenly on a log scale.
    const double exponent =
        std::uniform_real_distribution<double>(0, std::log10(3 * 86'400'000.0))(random_);
    clock_.Advance(static_cast<std::int64_t>(std::pow(10.0, exponent)));
    model_.AdvanceTo(clock_.Now());
  }

  void TickBoth() {
    Tick();
    model_.Tick();
  }

  // One random action; returns its name for the failure message.
  std::string Act() {
    const int row = AnyRow();
    switch (std::uniform_int_distribution<int>(0, 12)(random_)) {
      case 0:
      case 1:
      case 2: {
        const InputPath path = AnyOf(testing_support::kCheckBoxPaths);
        EXPECT_TRUE(Toggle(*Row(row).RunBox, path));
        model_.Toggle(row);
        return std::string("run box ") + std::to_string(row) + " by " + PathName(path);
      }
      case 3:
      case 4: {
        const InputPath path = AnyOf(testing_support::kButtonPaths);
        EXPECT_TRUE(Press(*Row(row).ResetButton, path));
        model_.Reset(row);
        return std::string("R ") + std::to_string(row) + " by " + PathName(path);
      }
      case 5:
        QTest::mouseClick(Row(row).NameEdit->Handle(), Qt::LeftButton);
        QTest::mouseClick(Row(row).TimeLabel->Handle(), Qt::LeftButton);
        return "click name box and time label " + std::to_string(row);
      case 6:
        TypeText(Row(row).NameEdit->Handle(), QString::fromUtf8(AnySnippet()));
        return "type into name box " + std::to_string(row);
      case 7:
        QGuiApplication::clipboard()->setText(QString::fromUtf8(AnySnippet()));
        Row(row).NameEdit->SetFocus();
        QTest::keyClick(Row(row).NameEdit->Handle(), Qt::Key_V, Qt::ControlModifier);
        return "paste into name box " + std::to_string(row);
      case 8:
      case 9:
        TickBoth();
        return "tick";
      case 10:
      case 11:
        AdvanceClock();
        return "advance the clock";
      default:
        ClickHelpAnd([&](forms::TAboutForm& about) {
          AdvanceClock();
          TickBoth();  // a tick while the dialog is up
          if (std::bernoulli_distribution(0.5)(random_)) {
            QTest::keyClick(about.Handle(), Qt::Key_Escape);
          } else {
            QTest::mouseClick(about.Button1->Handle(), Qt::LeftButton);
          }
        });
        return "open and close About";
    }
  }

  std::uint64_t seed_;
  std::mt19937_64 random_;
  SessionModel model_;
};

TEST_F(RandomSession, NoSequenceOfActionsCorruptsARow) {
  SCOPED_TRACE("VANTREL_SEED=" + std::to_string(seed_));
  for (int step = 0; step < 20'000; ++step) {
    const std::string action = Act();
    ASSERT_TRUE(RowsMatch(*form_, model_)) << "after step " << step << ": " << action;
  }
  EXPECT_EQ(OpenAboutForm(), nullptr);
}

}  // namespace
