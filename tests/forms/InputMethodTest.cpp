// Where an input method is told the caret is: its candidate window opens
// there, under the focused name box, also after the rows have scrolled.

#include <QApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "forms/MainFormFixture.h"

namespace {

using InputMethodTest = MainFormTest;

// Where the caret of the focused box is in its window, as the box itself
// says, against where the input method is told it is.
QRect CaretInWindow(QWidget* box) {
  const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  return QRect(box->mapTo(box->window(), caret.topLeft()), caret.size());
}

TEST_F(InputMethodTest, IsToldWhereTheCaretIsAfterTheRowsScroll) {
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  QScrollBar* bar = form_->Handle()->findChild<QScrollArea*>()->verticalScrollBar();
  ASSERT_EQ(bar->value(), 0);

  // The last row wholly in view (row 5 on a framed window, one more here
  // without a frame), then Tab past its "R" and run box to the next row's
  // box, which the rows scroll up to show.
  const int viewHeight = form_->Handle()->findChild<QScrollArea*>()->viewport()->height();
  int last = 0;
  while (last + 1 < forms::TForm1::RowCount &&
         Row(last + 1).NameEdit->Handle()->geometry().bottom() < viewHeight) {
    ++last;
  }
  ASSERT_LT(last + 1, forms::TForm1::RowCount) << "every row is in view";
  Row(last).NameEdit->SetFocus();
  ASSERT_EQ(QGuiApplication::inputMethod()->cursorRectangle().toRect(),
            CaretInWindow(Row(last).NameEdit->Handle()));
  for (int i = 0; i < 3; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  QWidget* box = Row(last + 1).NameEdit->Handle();
  ASSERT_EQ(QApplication::focusWidget(), box);
  ASSERT_GT(bar->value(), 0) << "the rows did not scroll";
  EXPECT_EQ(QGuiApplication::inputMethod()->cursorRectangle().toRect(), CaretInWindow(box));

  // Scrolled by the wheel or the scroll bar, with the focus staying put.
  bar->setValue(0);
  EXPECT_EQ(QGuiApplication::inputMethod()->cursorRectangle().toRect(), CaretInWindow(box));
  bar->setValue(bar->maximum());
  EXPECT_EQ(QGuiApplication::inputMethod()->cursorRectangle().toRect(), CaretInWindow(box));
}

}  // namespace
