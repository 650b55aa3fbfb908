// What a screen reader's bridge that comes up late is told: that the active
// window is active and where its focus is, in that order; nothing while no
// window of the program is active.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <vector>

#include "vcl/accessible/ActivationReplay.h"

namespace {

struct Told {
  QAccessible::Event type;
  QObject* object;
  bool activation;  // a change of the active state
};
std::vector<Told> told;

void Record(QAccessibleEvent* event) {
  bool activation = false;
  if (event->type() == QAccessible::StateChanged) {
    activation = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates().active;
  }
  told.push_back({event->type(), event->object(), activation});
}

std::vector<Told> Replayed() {
  told.clear();
  vcl::ReplayActivation(Record);
  return told;
}

TEST(ActivationReplay, TellsThatTheActiveWindowIsActiveThenWhereItsFocusIs) {
  QWidget window;
  new QLineEdit(&window);
  auto* focused = new QLineEdit(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  focused->setFocus();
  ASSERT_TRUE(focused->hasFocus());

  const std::vector<Told> replayed = Replayed();
  ASSERT_EQ(replayed.size(), 2u);
  EXPECT_EQ(replayed[0].type, QAccessible::StateChanged);
  EXPECT_EQ(replayed[0].object, &window);
  EXPECT_TRUE(replayed[0].activation);
  EXPECT_EQ(replayed[1].type, QAccessible::Focus);
  EXPECT_EQ(replayed[1].object, focused);
}

TEST(ActivationReplay, TellsNothingWhileNoWindowIsActive) {
  EXPECT_TRUE(Replayed().empty()) << "nothing shown";
  QWidget window;
  auto* edit = new QLineEdit(&window);
  edit->setFocus();
  EXPECT_TRUE(Replayed().empty()) << "a focus in a window never shown";
}

}  // namespace
