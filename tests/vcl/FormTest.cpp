/*
 * Drives whole forms through their Qt windows: when scroll bars appear, how client and outer size
 * relate, and how closing, Esc and modal display behave. The modal tests queue their actions
 * before calling ShowModal, because that call returns only once the form is closed.
 */
#include <gtest/gtest.h>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <memory>

#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"

namespace {

// The scroll area settles its bars on posted layout events.
QScrollArea* ScrollArea(vcl::TForm& form) {
  // Must run again after each resize, before the bars are looked at; some callers want only this
  // effect and drop the result.
  QCoreApplication::sendPostedEvents();
  return form.Handle()->findChild<QScrollArea*>();
}

// A form with a tall column of labels, like the main window's rows.
std::unique_ptr<vcl::TForm> TallForm(bool horizontalAllowed) {
  auto form = std::make_unique<vcl::TForm>(nullptr);
  form->SetHorzScrollBarVisible(horizontalAllowed);
  for (int i = 0; i < 11; ++i) {
    auto* edit = new vcl::TEdit(form.get());
    // The last row starts at 10 * 20 + 1 = 201 and is 19 high, so the column ends at 220. The
    // right edge is at 2 + 240 = 242, wider than the 200 the form gets below, so both directions
    // overflow.
    edit->SetBounds(2, i * 20 + 1, 240, 19);
    edit->SetParent(form.get());
  }
  form->SetBounds(0, 0, 200, 126);
  form->Show();
  return form;
}

TEST(Form, ScrollsVerticallyWhenTheControlsDoNotFit) {
  auto form = TallForm(false);
  QScrollArea* area = ScrollArea(*form);
  EXPECT_TRUE(area->verticalScrollBar()->isVisible());
  // The bar's range is the part of the 220 pixels of rows that the viewport cannot show.
  EXPECT_EQ(area->verticalScrollBar()->maximum(), 220 - area->viewport()->height());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  // Tall enough for every row: the vertical bar goes; the horizontal never comes.
  form->SetBounds(0, 0, 120, 400);
  ScrollArea(*form);
  EXPECT_FALSE(area->verticalScrollBar()->isVisible());
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
  form->SetBounds(0, 0, 5, 5);
  ScrollArea(*form);
  EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
}

TEST(Form, ShowsAHorizontalBarOnlyWhereAllowed) {
  auto form = TallForm(true);
  EXPECT_TRUE(ScrollArea(*form)->horizontalScrollBar()->isVisible());
}

TEST(Form, OuterSizeIsClientSizePlusFrame) {
  vcl::TForm form(nullptr);
  form.SetClientWidth(257);
  form.SetClientHeight(87);
  form.Show();
  // Offscreen windows have no frame, so the two agree here.
  EXPECT_EQ(form.ClientWidth(), 257);
  EXPECT_EQ(form.ClientHeight(), 87);
  EXPECT_EQ(form.Handle()->size(), QSize(257, 87));
}

TEST(Form, ModalLoopEndsWithTheCancelResultOnClose) {
  vcl::TForm form(nullptr);
  // A zero timer fires only when an event loop runs, here the one inside ShowModal, so the form is
  // already modal when the checks are made.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(form.Modal());
    EXPECT_TRUE(form.Handle()->isVisible());
    form.Close();
  });
  EXPECT_EQ(form.ShowModal(), vcl::mrCancel);
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Handle()->isVisible());
  EXPECT_FALSE(form.Modal());
}

TEST(Form, EscPressesTheCancelButton) {
  vcl::TForm form(nullptr);
  auto* ok = new vcl::TButton(&form);
  ok->SetParent(&form);
  auto* cancel = new vcl::TButton(&form);
  cancel->SetParent(&form);
  cancel->SetCancel(true);
  int pressed = 0;
  cancel->SetOnClick([&](vcl::TObject*) {
    ++pressed;
    form.Close();
  });
  QTimer::singleShot(0, [&] {
    // The focus is put on the other button, so the key has to find its way to the Cancel button
    // through the form.
    ok->SetFocus();
    QTest::keyClick(ok->Handle(), Qt::Key_Escape);
  });
  EXPECT_EQ(form.ShowModal(), vcl::mrCancel);
  EXPECT_EQ(pressed, 1);
}

TEST(Form, ClosingAFormThatIsNeitherMainNorModalHidesIt) {
  vcl::TForm form(nullptr);
  form.Show();
  form.Handle()->close();  // as the window manager's close button does
  EXPECT_FALSE(form.Visible());
  EXPECT_FALSE(form.Handle()->isVisible());
}

TEST(Form, ShowingAVisibleFormModallyIsRefused) {
  vcl::TForm form(nullptr);
  form.Show();
  EXPECT_THROW(form.ShowModal(), vcl::Exception);
}

}  // namespace
