#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "forms/AboutForm.h"
#include "forms/MainFormFixture.h"

namespace {

using forms::TAboutForm;

using AboutFormTest = MainFormTest;

TEST_F(AboutFormTest, HelpButtonOpensTheAboutWindowModally) {
  ClickHelpAnd([&](TAboutForm& about) {
    EXPECT_EQ(about.Caption(), "About Vantrel");
    EXPECT_EQ(about.ClientWidth(), 257);
    EXPECT_EQ(about.ClientHeight(), 87);
    EXPECT_EQ(about.Label1->Caption(), "Vantrel 2.0 beta 1");
    EXPECT_EQ(about.Label2->Caption(), "Orbisk");
    EXPECT_EQ(about.Label1->Left(), 72);
    EXPECT_EQ(about.Label2->Top(), 32);
    EXPECT_EQ(about.Button1->Caption(), "OK");
    EXPECT_TRUE(about.Button1->Cancel());
    EXPECT_EQ(QRect(about.Button1->Left(), about.Button1->Top(), about.Button1->Width(),
                    about.Button1->Height()),
              QRect(91, 56, 75, 25));
    EXPECT_EQ(about.BorderStyle(), vcl::TFormBorderStyle::Dialog);
    EXPECT_EQ(about.Owner(), form_.get());

    QWidget* window = about.Handle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->size(), QSize(257, 87));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // a fixed dialog frame
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // The main window takes no input meanwhile.
    EXPECT_TRUE(QApplication::activeModalWidget() == window);
  });
}

TEST_F(AboutFormTest, EscAndOkBothClose) {
  for (const bool useEsc : {true, false}) {
    ClickHelpAnd([&](TAboutForm& about) {
      if (useEsc) {
        QTest::keyClick(about.Handle(), Qt::Key_Escape);
      } else {
        QTest::mouseClick(about.Button1->Handle(), Qt::LeftButton);
      }
      // Closing hands the loop its result; the loop then ends.
      EXPECT_EQ(about.ModalResult(), vcl::mrCancel) << (useEsc ? "Esc" : "OK");
    });
    // Closed, and freed at once.
    EXPECT_EQ(OpenAboutForm(), nullptr);
  }
}

TEST_F(AboutFormTest, RunningRowsKeepCountingWhileItIsOpen) {
  QTest::mouseClick(Row(4).RunBox->Handle(), Qt::LeftButton);
  form_->Timer1->SetInterval(10);  // the real timer, only quicker
  ClickHelpAnd([&](TAboutForm& about) {
    clock_.Advance(5000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(4) == "00:00:05"; }, 5000));
    QTest::keyClick(about.Handle(), Qt::Key_Escape);
  });
  EXPECT_EQ(Shown(4), "00:00:05");
}

TEST_F(AboutFormTest, EveryClickMakesAFreshWindowAndNoneIsLeftBehind) {
  const int components = form_->ComponentCount();
  const auto windows = QApplication::topLevelWidgets().size();
  QPointer<QWidget> previous;
  for (int i = 0; i < 100; ++i) {
    ClickHelpAnd([&](TAboutForm& about) {
      // The window of the click before is gone already, so this one is new.
      EXPECT_TRUE(previous.isNull());
      previous = about.Handle();
      QTest::mouseClick(about.Button1->Handle(), Qt::LeftButton);
    });
  }
  EXPECT_EQ(form_->ComponentCount(), components);
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows);
}

}  // namespace
