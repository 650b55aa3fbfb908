#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "forms/AboutForm.h"
#include "forms/MainFormFixture.h"

namespace {

using forms::TAboutForm;

using AboutFormTest = MainFormTest;

TEST_F(AboutFormTest, HelpButtonOpensTheAboutWindowModally) {
  ClickHelpAnd([&](TAboutForm& about) {
    // What the user gets: a fixed 257 x 87 dialog titled "About Vantrel",
    // with no close box, system menu or other caption buttons, on top.
    QWidget* window = about.Handle();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "About Vantrel");
    EXPECT_EQ(window->size(), QSize(257, 87));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());  // a fixed dialog frame
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    // The product and version, the maker and "OK", where the user sees them.
    const auto* version = qobject_cast<QLabel*>(about.Label1->Handle());
    const auto* maker = qobject_cast<QLabel*>(about.Label2->Handle());
    const auto* ok = qobject_cast<QPushButton*>(about.Button1->Handle());
    ASSERT_TRUE(version != nullptr && maker != nullptr && ok != nullptr);
    EXPECT_EQ(version->text(), "Vantrel 2.0 beta 1");
    EXPECT_EQ(version->pos(), QPoint(72, 8));
    EXPECT_EQ(maker->text(), "Orbisk");
    EXPECT_EQ(maker->pos(), QPoint(84, 32));
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->geometry(), QRect(91, 56, 75, 25));
    EXPECT_TRUE(version->isVisible() && maker->isVisible() && ok->isVisible());
    // "OK" is the one tab stop: Tab stays on it.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    about.Button1->SetFocus();
    QTest::keyClick(ok->window(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);

    // Modal and owned by the main window, which takes no input meanwhile.
    EXPECT_EQ(about.Owner(), form_.get());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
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
