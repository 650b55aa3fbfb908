#include "vcl/accessible/ActivationReplay.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace vcl {

namespace {

class ActivationWatch final : public QAccessible::ActivationObserver {
 public:
  void accessibilityActiveChanged(bool active) override {
    if (active) {
      // The bridge sets itself up right after it turns accessibility on.
      QTimer::singleShot(0, QCoreApplication::instance(),
                         [] { ReplayActivation(QAccessible::updateAccessibility); });
    }
  }
};

}  // namespace

void ReplayActivation(void (*tell)(QAccessibleEvent*)) {
  QWidget* const focused = QApplication::focusWidget();
  if (focused == nullptr || !focused->isActiveWindow()) {
    return;  // nothing active yet: Qt tells the reader when it is
  }
  QAccessible::State active;
  active.active = true;
  QAccessibleStateChangeEvent activation(focused->window(), active);
  tell(&activation);
  QAccessibleEvent focus(focused, QAccessible::Focus);
  tell(&focus);
}

void ReplayActivationWhenAccessibilityStarts() {
  static ActivationWatch watch;
  static const bool watching = [] {
    QAccessible::installActivationObserver(&watch);
    return true;
  }();
  (void)watching;
}

}  // namespace vcl
