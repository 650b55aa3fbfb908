// Input a stopwatch must survive: it stays responsive and every count stays
// exact.

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "forms/MainFormFixture.h"
#include "forms/SessionCheck.h"

namespace {

class BadInput : public MainFormTest {
 protected:
  BadInput() : model_(clock_.Now()) {
    form_->Timer1->SetEnabled(false);
    // Two rows with time on them, one still running.
    Click(1);
    Click(2);
    Advance(61'000);
    Click(2);
  }
  void Click(int row) {
    QTest::mouseClick(Row(row).RunBox->Handle(), Qt::LeftButton);
    model_.Toggle(row);
  }
  void Advance(std::int64_t ms) {
    clock_.Advance(ms);
    model_.AdvanceTo(clock_.Now());
  }
  void TickBoth() {
    Tick();
    model_.Tick();
  }
  SessionModel model_;
};

TEST_F(BadInput, AMegabyteOfPastedTextInAnyScript) {
  QString huge;
  const QString scripts = QString::fromUtf8("Zeit 時間 время الوقت समय 🕒 ");
  while (huge.size() < (1 << 20)) {
    huge += scripts;
  }
  QGuiApplication::clipboard()->setText(huge);
  Row(0).NameEdit->SetFocus();
  QTest::keyClick(Row(0).NameEdit->Handle(), Qt::Key_V, Qt::ControlModifier);
  const std::string name = Row(0).NameEdit->Text();
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(QString::fromStdString(name).startsWith(scripts));  // UTF-8 kept intact
  Advance(2000);
  TickBoth();
  EXPECT_TRUE(RowsMatch(*form_, model_));
}

// Each emoji takes two UTF-16 units: Qt's edit box, left as it is, holds
// 32,767 units and keeps half of the last emoji that reaches past them.
TEST_F(BadInput, TwentyThousandEmojiPastedStayWholeAndReadBackExactly) {
  const QString emoji = QString::fromUtf8("\U0001F600").repeated(20'000);
  for (const bool overSelection : {false, true}) {
    vcl::TEdit* box = Row(3).NameEdit;
    box->SetText(overSelection ? "Row 4 name" : "");
    box->SetFocus();
    if (overSelection) {
      QTest::keyClick(box->Handle(), Qt::Key_A, Qt::ControlModifier);
    }
    QGuiApplication::clipboard()->setText(emoji);
    QTest::keyClick(box->Handle(), Qt::Key_V, Qt::ControlModifier);
    const QString kept = QString::fromStdString(box->Text());
    EXPECT_TRUE(kept == emoji) << "over a selection: " << overSelection << ": " << kept.size()
                               << " units kept, the last U+" << std::hex
                               << (kept.isEmpty() ? 0 : kept.back().unicode());
  }
  Advance(2000);
  TickBoth();
  EXPECT_TRUE(RowsMatch(*form_, model_));
}

// A paste longer than a box holds keeps what fits, in whole characters, and
// the text after the caret.
TEST_F(BadInput, APasteLongerThanABoxHoldsIsCutBetweenCharacters) {
  const QString grin = QString::fromUtf8("\U0001F600");
  auto* box = static_cast<QLineEdit*>(Row(3).NameEdit->Handle());
  box->setText("abc");
  box->setFocus();
  box->setCursorPosition(1);
  QGuiApplication::clipboard()->setText(grin.repeated(40'000));
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
  const QString kept = box->text();
  ASSERT_TRUE(kept.startsWith("a") && kept.endsWith("bc")) << kept.size() << " units";
  const QString pasted = kept.mid(1, kept.size() - 3);
  EXPECT_TRUE(pasted == grin.repeated(static_cast<int>(pasted.size() / 2)))
      << "the paste kept half an emoji: " << pasted.size() << " units";
  EXPECT_GE(pasted.size() / 2, 32'765) << "emoji kept";
  EXPECT_EQ(box->cursorPosition(), 1 + pasted.size());
}

TEST_F(BadInput, TenThousandRapidTogglesOfOneRunBox) {
  for (int i = 0; i < 10'000; ++i) {
    Click(5);
    Advance(1 + i % 3);
    if (i % 97 == 0) {
      TickBoth();
    }
  }
  TickBoth();
  EXPECT_TRUE(RowsMatch(*form_, model_));
}

TEST_F(BadInput, ResizedToAlmostNothingAndToTheWholeScreen) {
  QScrollArea* area = form_->Handle()->findChild<QScrollArea*>();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  for (const QRect bounds :
       {QRect(0, 0, 1, 1), screen, QRect(10, 10, 3, 200), QRect(0, 0, 275, 126)}) {
    form_->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    QCoreApplication::sendPostedEvents();
    Advance(1500);
    TickBoth();
    Click(7);
    EXPECT_TRUE(RowsMatch(*form_, model_)) << "at " << bounds.width() << "x" << bounds.height();
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  }
  // The user drags a window that is on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_->Handle()));
  QCoreApplication::processEvents();
  form_->Handle()->resize(screen.size());  // as the user's drag does
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(form_->ClientWidth(), screen.width());
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
}

TEST_F(BadInput, ClosingTheWindowWhileRowsRun) {
  form_->Close();
  EXPECT_FALSE(form_->Visible());
  Advance(1000);
  TickBoth();
  EXPECT_TRUE(RowsMatch(*form_, model_));
  form_.reset();  // the rows, their list and every control go, each once
}

}  // namespace
