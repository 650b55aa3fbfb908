/*
 * Keeps a list of functions and queues each on the event loop whenever Qt reports accessibility
 * turned on; turning off is ignored.
 */
#include "vcl/accessible/AccessibilityStart.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

class StartWatch final : public QAccessible::ActivationObserver {
 public:
  StartWatch() { QAccessible::installActivationObserver(this); }

  void Add(void (*act)()) {
    if (std::find(acts_.begin(), acts_.end(), act) == acts_.end()) {
      acts_.push_back(act);
    }
  }

  void accessibilityActiveChanged(bool active) override {
    if (!active) {
      return;
    }
    for (void (*act)() : acts_) {
      QTimer::singleShot(0, QCoreApplication::instance(), act);
    }
  }

 private:
  std::vector<void (*)()> acts_;
};

}  // namespace

void WhenAccessibilityStarts(void (*act)()) {
  // Made at the first call, whose constructor registers it with Qt; a start before that call is
  // not replayed.
  static StartWatch watch;
  watch.Add(act);
}

}  // namespace vcl
