/*
 * Answers a screen reader's questions about a label from the widget and a separate text source,
 * asked afresh at each request, so no copy of the text can go stale. What it does not answer
 * itself goes to QAccessibleWidget.
 */
#include "vcl/accessible/AccessibleLabel.h"

#include <QLabel>
#include <QPixmap>

namespace vcl {

AccessibleLabel::AccessibleLabel(QLabel* label, const ShownTextSource* source)
    : QAccessibleWidget(label, QAccessible::StaticText), source_(source) {}

QString AccessibleLabel::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) {
    // An accessible name set on the widget wins over the shown text.
    QString name = widget()->accessibleName();
    if (name.isEmpty()) {
      name = source_->ShownText();  // as Qt names a plain-text label: '&' and all
    }
    if (!name.isEmpty()) {
      return name;
    }
  }
  return QAccessibleWidget::text(t);
}

void* AccessibleLabel::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::ImageInterface) {
    return static_cast<QAccessibleImageInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(t);
}

QString AccessibleLabel::imageDescription() const {
  return widget()->toolTip();
}

QSize AccessibleLabel::imageSize() const {
  // With no pixmap set this is a size of 0 by 0.
  return static_cast<QLabel*>(widget())->pixmap().size();
}

QPoint AccessibleLabel::imagePosition() const {
  const auto* label = static_cast<QLabel*>(widget());
  if (label->pixmap().isNull()) {
    return QPoint();
  }
  return label->mapToGlobal(label->pos());
}

}  // namespace vcl
