#include "vcl/accessible/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include "vcl/accessible/AccessibleLabel.h"
#include "vcl/accessible/AccessibleLineEdit.h"
#include "vcl/accessible/AccessibleScrollArea.h"
#include "vcl/accessible/ActivationReplay.h"
#include "vcl/accessible/AtSpiGuard.h"
#include "vcl/windowing/FormWindow.h"

namespace vcl {

namespace {

// A form's window, named by its caption: a frame, or for a bsDialog form a
// dialog. A dialog that only says something and offers buttons, as About
// does, is an alert, which is what a message box is: Orca reads every label
// of an alert when it opens, but of a dialog only labels of three words or
// more ("Orbisk" would go unheard).
class AccessibleFormWindow final : public QAccessibleWidget {
 public:
  explicit AccessibleFormWindow(QWidget* window) : QAccessibleWidget(window) {}

  QAccessible::Role role() const override {
    if (widget()->windowType() != Qt::Dialog) {
      return QAccessible::Window;
    }
    const bool asks = !widget()->findChildren<QLineEdit*>().isEmpty() ||
                      !widget()->findChildren<QCheckBox*>().isEmpty();
    return asks ? QAccessible::Dialog : QAccessible::AlertMessage;
  }
};

QAccessibleInterface* LayerInterface(const QString&, QObject* object) {
  if (object == nullptr || !object->isWidgetType()) {
    return nullptr;
  }
  auto* widget = static_cast<QWidget*>(object);
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
    return new AccessibleLineEdit(edit);
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    if (auto* source = dynamic_cast<ShownTextSource*>(label)) {
      return new AccessibleLabel(label, source);
    }
  }
  if (IsFormWindow(widget)) {
    return new AccessibleFormWindow(widget);
  }
  if (auto* area = qobject_cast<QScrollArea*>(widget)) {
    return new AccessibleScrollArea(area);
  }
  return nullptr;
}

void IgnoreUpdate(QAccessibleEvent*) {}

}  // namespace

void InstallAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(LayerInterface);
    ReplayActivationWhenAccessibilityStarts();
    return true;
  }();
  (void)installed;
  InstallAtSpiGuard();
}

void SetAccessibleDescriptionQuietly(QWidget* widget, const QString& description) {
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(IgnoreUpdate);
  widget->setAccessibleDescription(description);
  QAccessible::installUpdateHandler(previous);
}

}  // namespace vcl
