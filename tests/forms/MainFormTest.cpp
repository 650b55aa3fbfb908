#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "forms/MainFormFixture.h"

namespace {

using forms::TForm1;

TEST_F(MainFormTest, WindowIsBuiltFromItsDescription) {
  // What the user gets: a window titled "Vantrel", 275 x 126 frame included,
  // which can be resized and minimised but not maximised, and stays on top.
  QWidget* window = form_->Handle();
  EXPECT_EQ(window->windowTitle(), "Vantrel");
  EXPECT_EQ(window->frameGeometry().size(), QSize(275, 126));
  EXPECT_LT(window->minimumSize().height(), 126);
  EXPECT_GT(window->maximumSize().height(), 126);
  const Qt::WindowFlags flags = window->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  // An ordinary window, so that taskbars list it and a minimised one comes back.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  // Never a horizontal scroll bar; a vertical one when the rows do not fit.
  const QScrollArea* area = window->findChild<QScrollArea*>();
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  // The classic 8-point sans serif, as its metric match at 11 px.
  const QFontInfo font(Row(0).TimeLabel->Handle()->font());
  EXPECT_EQ(font.family(), "Liberation Sans");
  EXPECT_EQ(font.pixelSize(), 11);

  // "?" at the top right, 19 x 17, which Tab never visits.
  ASSERT_NE(form_->AboutBitBtn, nullptr);
  const auto* help = qobject_cast<QPushButton*>(form_->AboutBitBtn->Handle());
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->text(), "?");
  EXPECT_EQ(help->geometry(), QRect(230, 0, 19, 17));
  EXPECT_FALSE(help->focusPolicy() & Qt::TabFocus);
  // The one-second tick runs from the start.
  ASSERT_NE(form_->Timer1, nullptr);
  EXPECT_EQ(form_->Timer1->Interval(), 1000);
  EXPECT_TRUE(form_->Timer1->Active());
}

TEST_F(MainFormTest, ElevenRowsStandTwentyPixelsApartWithoutOverlapping) {
  ASSERT_EQ(form_->Rows->Count(), TForm1::RowCount);
  for (int i = 0; i < TForm1::RowCount; ++i) {
    const counting::TRowController& row = Row(i);
    const int y = 20 * i;
    EXPECT_EQ(row.NameEdit->Top(), y + 1);
    EXPECT_EQ(row.ResetButton->Top(), y + 2);
    EXPECT_EQ(row.RunBox->Top(), y + 2);
    EXPECT_EQ(row.TimeLabel->Top(), y + 4);
    for (const vcl::TControl* control :
         {static_cast<vcl::TControl*>(row.NameEdit), static_cast<vcl::TControl*>(row.ResetButton),
          static_cast<vcl::TControl*>(row.RunBox), static_cast<vcl::TControl*>(row.TimeLabel)}) {
      EXPECT_LE(control->Top() + control->Height(), y + 20) << "row " << i;
      EXPECT_EQ(control->Handle()->geometry(),
                QRect(control->Left(), control->Top(), control->Width(), control->Height()));
    }
    EXPECT_EQ(row.TimeLabel->Caption(), "00:00:00");
    EXPECT_FALSE(row.RunBox->Checked());
  }
  // Row 0's time stays clear of the "?" button.
  EXPECT_LE(Row(0).TimeLabel->Left() + Row(0).TimeLabel->Width(), form_->AboutBitBtn->Left());
}

TEST_F(MainFormTest, OpensCentredWithAVerticalScrollBarOnly) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(form_->Left(), screen.x() + (screen.width() - 275) / 2);
  EXPECT_EQ(form_->Top(), screen.y() + (screen.height() - 126) / 2);
  QScrollArea* area = form_->Handle()->findChild<QScrollArea*>();
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_EQ(area->verticalScrollBar()->value(), 0);  // row 0 at the top

  // Enlarged, it shows every row and still no horizontal bar; shrunk, still none.
  form_->SetBounds(form_->Left(), form_->Top(), 600, 400);
  QCoreApplication::sendPostedEvents();  // the scroll area settles on posted events
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(area->viewport()->rect().contains(Row(10).TimeLabel->Handle()->geometry()));
  form_->SetBounds(form_->Left(), form_->Top(), 60, 40);
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

class RowClicks : public MainFormTest, public ::testing::WithParamInterface<int> {};

TEST_P(RowClicks, AClickOnARowsButtonsChangesOnlyThatRow) {
  const int clicked = GetParam();
  const int other = (clicked + 4) % TForm1::RowCount;
  QTest::mouseClick(Row(other).RunBox->Handle(), Qt::LeftButton);
  QTest::mouseClick(Row(clicked).RunBox->Handle(), Qt::LeftButton);
  TickAfter(2000);
  for (int i = 0; i < TForm1::RowCount; ++i) {
    const bool running = i == clicked || i == other;
    EXPECT_EQ(Row(i).RunBox->Checked(), running) << "row " << i;
    EXPECT_EQ(Shown(i), running ? "00:00:02" : "00:00:00") << "row " << i;
  }
  QTest::mouseClick(Row(clicked).ResetButton->Handle(), Qt::LeftButton);
  EXPECT_EQ(Shown(clicked), "00:00:00");
  EXPECT_EQ(Shown(other), "00:00:02");
  EXPECT_TRUE(Row(clicked).RunBox->Checked());
}

INSTANTIATE_TEST_SUITE_P(TopMiddleAndScrolledOut, RowClicks, ::testing::Values(0, 5, 10),
                         [](const ::testing::TestParamInfo<int>& row) {
                           return "row_" + std::to_string(row.param + 1);
                         });

TEST_F(MainFormTest, SpaceOnAFocusedRunBoxStartsAndStopsItsRow) {
  Row(2).RunBox->SetFocus();
  QTest::keyClick(Row(2).RunBox->Handle(), Qt::Key_Space);
  EXPECT_TRUE(Row(2).RunBox->Checked());
  TickAfter(1000);
  clock_.Advance(500);
  QTest::keyClick(Row(2).RunBox->Handle(), Qt::Key_Space);
  EXPECT_FALSE(Row(2).RunBox->Checked());
  EXPECT_EQ(counting::ToMilliseconds(Row(2).Elapsed), 1500);
}

TEST_F(MainFormTest, RowsRunIndependently) {
  QTest::mouseClick(Row(1).RunBox->Handle(), Qt::LeftButton);
  clock_.Advance(1500);
  QTest::mouseClick(Row(3).RunBox->Handle(), Qt::LeftButton);
  TickAfter(1500);
  EXPECT_EQ(Shown(1), "00:00:03");
  EXPECT_EQ(Shown(3), "00:00:01");
  QTest::mouseClick(Row(1).RunBox->Handle(), Qt::LeftButton);
  TickAfter(10'000);
  EXPECT_EQ(Shown(1), "00:00:03");
  EXPECT_EQ(Shown(3), "00:00:11");
}

TEST_F(MainFormTest, ASenderThatBelongsToNoRowChangesNothing) {
  // Every row differs from its neighbours, the first and the last included:
  // row i has counted 11 - i seconds; even rows run on, odd rows are stopped.
  for (int i = 0; i < TForm1::RowCount; ++i) {
    QTest::mouseClick(Row(i).RunBox->Handle(), Qt::LeftButton);
    TickAfter(1000);
  }
  for (int i = 1; i < TForm1::RowCount; i += 2) {
    QTest::mouseClick(Row(i).RunBox->Handle(), Qt::LeftButton);
  }
  Tick();
  // What the user sees of every row: running or not, and its time.
  const auto seen = [this] {
    std::vector<std::string> rows;
    for (int i = 0; i < TForm1::RowCount; ++i) {
      rows.push_back((Row(i).RunBox->Checked() ? "running " : "stopped ") + Shown(i));
    }
    return rows;
  };
  const std::vector<std::string> before = seen();
  ASSERT_EQ(before.front(), "running 00:00:11");
  ASSERT_EQ(before.back(), "running 00:00:01");
  ASSERT_EQ(before[9], "stopped 00:00:02");

  // Each stranger through each handler on its own, with time passing between,
  // so that a row wrongly started, stopped, restarted or reset shows it.
  const std::pair<vcl::TObject*, const char*> strangers[] = {
      {nullptr, "no sender"},
      {form_.get(), "the window"},
      {form_->AboutBitBtn, "\"?\""},
      {form_->Timer1, "the timer"},
      {Row(0).NameEdit, "row 1's name box"},
      {Row(10).NameEdit, "row 11's name box"}};
  int calls = 0;
  for (const auto& [stranger, who] : strangers) {
    for (const bool runBox : {true, false}) {
      clock_.Advance(700);
      if (runBox) {
        form_->CheckBox1Click(stranger);
      } else {
        form_->BitBtn1Click(stranger);
      }
      ++calls;
      EXPECT_EQ(seen(), before) << (runBox ? "run-box" : "reset") << " click from " << who;
    }
  }
  // Clicks on a name box or a time label are no row actions either.
  QTest::mouseClick(Row(10).NameEdit->Handle(), Qt::LeftButton);
  QTest::mouseClick(Row(10).TimeLabel->Handle(), Qt::LeftButton);
  EXPECT_EQ(seen(), before);

  // No running row lost or gained time, and no stopped row counted.
  const std::int64_t passed = 700LL * calls;
  Tick();
  for (int i = 0; i < TForm1::RowCount; ++i) {
    const std::int64_t was = 1000LL * (TForm1::RowCount - i);
    EXPECT_EQ(counting::ToMilliseconds(Row(i).Elapsed), i % 2 == 0 ? was + passed : was)
        << "row " << i;
  }
}

TEST_F(MainFormTest, TabGoesThroughARowAndDownTheRowsButNeverToTheHelpButton) {
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  Row(0).NameEdit->SetFocus();
  std::vector<QWidget*> expected;
  for (int i = 0; i < TForm1::RowCount; ++i) {
    expected.insert(expected.end(), {Row(i).NameEdit->Handle(), Row(i).ResetButton->Handle(),
                                     Row(i).RunBox->Handle()});
  }
  std::vector<QWidget*> visited{QApplication::focusWidget()};
  for (std::size_t i = 1; i < expected.size() + 1; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget());
  }
  // After the last run box, Tab comes round to the first name box.
  expected.push_back(Row(0).NameEdit->Handle());
  EXPECT_EQ(visited, expected);
}

TEST_F(MainFormTest, TabFromTheHelpButtonGoesToTheFirstNameBoxAndBackTabToTheLastRunBox) {
  // "?" can hold the focus (a click gives it) but is no tab stop: Tab from it
  // starts the round at its beginning, Shift+Tab at its end.
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    form_->AboutBitBtn->SetFocus();
    ASSERT_EQ(QApplication::focusWidget(), form_->AboutBitBtn->Handle());
    QTest::keyClick(QApplication::focusWidget(), key);
    QWidget* expected = key == Qt::Key_Tab ? Row(0).NameEdit->Handle() : Row(10).RunBox->Handle();
    EXPECT_EQ(QApplication::focusWidget(), expected)
        << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " from \"?\" reached "
        << (QApplication::focusWidget() != nullptr
                ? QApplication::focusWidget()->accessibleName().toStdString()
                : "nothing");
  }
}

TEST_F(MainFormTest, TimerTicksEveryRowStoppedOnesIncluded) {
  Row(7).Elapsed = counting::FromMilliseconds(65'000);  // shown only on the next tick
  Tick();
  EXPECT_EQ(Shown(7), "00:01:05");
}

}  // namespace

namespace {

QString Accessible(vcl::TControl* control, QAccessible::Text what) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control->Handle());
  return face != nullptr ? face->text(what) : QString("(none)");
}

TEST_F(MainFormTest, ScreenReadersHearWhichRowEachControlBelongsTo) {
  QTest::mouseClick(Row(6).RunBox->Handle(), Qt::LeftButton);
  TickAfter(65'000);
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    const QString row = QString::number(i + 1);
    EXPECT_EQ(Accessible(Row(i).NameEdit, QAccessible::Name), "Row " + row + " name");
    EXPECT_EQ(Accessible(Row(i).ResetButton, QAccessible::Name), "Reset row " + row);
    EXPECT_EQ(Accessible(Row(i).RunBox, QAccessible::Name), "Run row " + row);
    // The time label reads as its time; the row's buttons describe
    // themselves with it, kept current.
    const QString shown = QString::fromStdString(Shown(i));
    EXPECT_EQ(Accessible(Row(i).TimeLabel, QAccessible::Name), shown);
    EXPECT_EQ(Accessible(Row(i).ResetButton, QAccessible::Description), shown);
    EXPECT_EQ(Accessible(Row(i).RunBox, QAccessible::Description), shown);
  }
  EXPECT_EQ(Accessible(Row(6).RunBox, QAccessible::Description), "00:01:05");
  EXPECT_EQ(Accessible(form_->AboutBitBtn, QAccessible::Name), "About Vantrel");
}

}  // namespace
