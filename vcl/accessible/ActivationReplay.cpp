/*
 * Builds two accessibility events from the focus widget and passes them to a callback, which is
 * Qt's updateAccessibility when accessibility starts.
 */
#include "vcl/accessible/ActivationReplay.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

#include "vcl/accessible/AccessibilityStart.h"

namespace vcl {

namespace {

void ReplayActivationToQt() {
  ReplayActivation(QAccessible::updateAccessibility);
}

}  // namespace

void ReplayActivation(void (*tell)(QAccessibleEvent*)) {
  QWidget* const focused = QApplication::focusWidget();
  if (focused == nullptr || !focused->isActiveWindow()) {
    return;  // nothing active yet: Qt tells the reader when it is
  }
  // Marks which state changed, not its new value.
  QAccessible::State active;
  active.active = true;
  // Both events live on the stack, so tell must not keep their pointers after it returns.
  QAccessibleStateChangeEvent activation(focused->window(), active);
  tell(&activation);
  QAccessibleEvent focus(focused, QAccessible::Focus);
  tell(&focus);
}

void ReplayActivationWhenAccessibilityStarts() {
  WhenAccessibilityStarts(ReplayActivationToQt);
}

}  // namespace vcl
