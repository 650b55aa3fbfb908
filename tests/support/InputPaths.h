#pragma once
// The ways a user presses a button or ticks a box, each delivered as it
// arrives from outside: a mouse click, a key on the focused control, or an
// assistive technology's action (voice control, switch access and screen
// readers send AT-SPI's "Press" and "Toggle", which reach the widget through
// Qt's accessibility interface of it, as here).

#include <gtest/gtest.h>
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCoreApplication>
#include <QTest>
#include <QTimerEvent>

#include <string>

#include "vcl/StandardControls.h"

namespace testing_support {

enum class InputPath { Mouse, Space, Enter, Return, AccessibilityAction };

inline const char* PathName(InputPath path) {
  switch (path) {
    case InputPath::Mouse:
      return "mouse click";
    case InputPath::Space:
      return "Space";
    case InputPath::Enter:
      return "Enter";
    case InputPath::Return:
      return "Return";
    case InputPath::AccessibilityAction:
      return "accessibility action";
  }
  return "?";
}

// Carries out the named action through the control's accessibility
// interface. Only an action the interface offers is taken, as a client over
// AT-SPI sees only those.
inline ::testing::AssertionResult DoAccessibleAction(QWidget* widget, const QString& action) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  if (accessible == nullptr || accessible->actionInterface() == nullptr) {
    return ::testing::AssertionFailure() << "the control has no accessible actions";
  }
  QAccessibleActionInterface* actions = accessible->actionInterface();
  if (!actions->actionNames().contains(action)) {
    return ::testing::AssertionFailure()
           << "the control does not offer " << action.toStdString() << ", only "
           << actions->actionNames().join(", ").toStdString();
  }
  actions->doAction(action);
  return ::testing::AssertionSuccess();
}

// Qt carries out a Press (and a shortcut) as an animated click that lands
// 100 ms later. This delivers the waiting timer now, as if those 100 ms had
// passed, so that a test on the fake clock knows when the press lands.
inline void LandAnimatedClick(QWidget* widget) {
  for (const QAbstractEventDispatcher::TimerInfo& timer :
       QAbstractEventDispatcher::instance()->registeredTimers(widget)) {
    QTimerEvent event(timer.timerId);
    QCoreApplication::sendEvent(widget, &event);
  }
}

inline void FocusAndPress(vcl::TWinControl& control, Qt::Key key) {
  control.SetFocus();
  QTest::keyClick(control.Handle(), key);
}

// Presses the button by the path; Space, Enter and Return on the focused
// button, the accessibility path by its Press action.
inline ::testing::AssertionResult Press(vcl::TButton& button, InputPath path) {
  switch (path) {
    case InputPath::Mouse:
      QTest::mouseClick(button.Handle(), Qt::LeftButton);
      break;
    case InputPath::Space:
      FocusAndPress(button, Qt::Key_Space);
      break;
    case InputPath::Enter:
      FocusAndPress(button, Qt::Key_Enter);
      break;
    case InputPath::Return:
      FocusAndPress(button, Qt::Key_Return);
      break;
    case InputPath::AccessibilityAction: {
      const ::testing::AssertionResult done =
          DoAccessibleAction(button.Handle(), QAccessibleActionInterface::pressAction());
      LandAnimatedClick(button.Handle());
      return done;
    }
  }
  return ::testing::AssertionSuccess();
}

// Ticks or clears the box by the path: a click, Space on the focused box, or
// the Toggle action. A check box takes neither Enter nor Return.
inline ::testing::AssertionResult Toggle(vcl::TCheckBox& box, InputPath path) {
  switch (path) {
    case InputPath::Mouse:
      QTest::mouseClick(box.Handle(), Qt::LeftButton);
      break;
    case InputPath::Space:
      FocusAndPress(box, Qt::Key_Space);
      break;
    case InputPath::AccessibilityAction:
      return DoAccessibleAction(box.Handle(), QAccessibleActionInterface::toggleAction());
    case InputPath::Enter:
    case InputPath::Return:
      return ::testing::AssertionFailure() << PathName(path) << " does not toggle a check box";
  }
  return ::testing::AssertionSuccess();
}

inline constexpr InputPath kButtonPaths[] = {InputPath::Mouse, InputPath::Space, InputPath::Enter,
                                             InputPath::Return, InputPath::AccessibilityAction};
inline constexpr InputPath kCheckBoxPaths[] = {InputPath::Mouse, InputPath::Space,
                                               InputPath::AccessibilityAction};

}  // namespace testing_support
