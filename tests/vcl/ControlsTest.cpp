#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "vcl/CaretBlink.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"
#include "vcl/Timer.h"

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

TEST_F(ControlsTest, CheckBoxClickFollowsTheUsersToggleOnly) {
  auto* box = Make<vcl::TCheckBox>();
  std::vector<bool> seen;
  box->SetOnClick([&](vcl::TObject* Sender) {
    EXPECT_EQ(Sender, box);
    seen.push_back(box->Checked());
  });
  QTest::mouseClick(box->Handle(), Qt::LeftButton);
  box->SetFocus();
  QTest::keyClick(box->Handle(), Qt::Key_Space);
  box->SetChecked(true);  // the program's own change raises nothing
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_TRUE(box->Checked());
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
  EXPECT_EQ(a->TabOrder(), 0);
  EXPECT_EQ(b->TabOrder(), 1);
  EXPECT_EQ(c->TabOrder(), 2);
  c->SetTabOrder(0);
  EXPECT_EQ(c->TabOrder(), 0);
  EXPECT_EQ(a->TabOrder(), 1);
  b->SetTabStop(false);
  form_->Handle()->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Handle()));
  c->SetFocus();
  QTest::keyClick(c->Handle(), Qt::Key_Tab);
  EXPECT_TRUE(a->Focused());
  QTest::keyClick(a->Handle(), Qt::Key_Tab);  // b is no tab stop
  EXPECT_TRUE(c->Focused());
  QTest::keyClick(c->Handle(), Qt::Key_Backtab);
  EXPECT_TRUE(a->Focused());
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

}  // namespace

namespace {

TEST(CaretBlink, StopsWhenIdleAndStartsAgainOnInput) {
  QApplication::setCursorFlashTime(1000);
  vcl::TForm form(nullptr);
  auto* edit = new vcl::TEdit(&form);
  edit->SetParent(&form);
  form.Show();
  {
    vcl::CaretBlinkTimeout blink(50);  // a real timer, only quicker
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::cursorFlashTime() == 0; }, 5000));
    QTest::keyClick(edit->Handle(), Qt::Key_A);
    EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
  }
  EXPECT_EQ(QApplication::cursorFlashTime(), 1000);
}

}  // namespace
