/*
 * Lists the visible parts of a scroll area as its accessible children. The count, the lookup by
 * index and the reverse lookup all go through shownParts, which builds the list afresh, so they
 * agree as long as the same parts are showing.
 */
#include "vcl/accessible/AccessibleScrollArea.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace vcl {

AccessibleScrollArea::AccessibleScrollArea(QAbstractScrollArea* area)
    : QAccessibleWidget(area, QAccessible::Client) {}

QWidgetList AccessibleScrollArea::shownParts() const {
  const auto* area = static_cast<const QAbstractScrollArea*>(widget());
  QWidgetList parts;
  if (QWidget* viewport = area->viewport()) {
    parts.append(viewport);
  }
  // A scroll bar shows inside a container of Qt's; the container is the part.
  for (const QScrollBar* bar : {area->horizontalScrollBar(), area->verticalScrollBar()}) {
    // Hidden bars take no index: with only the vertical bar showing, its container is child 1,
    // right after the viewport.
    if (bar != nullptr && bar->isVisible() && bar->parentWidget() != nullptr) {
      parts.append(bar->parentWidget());
    }
  }
  if (QWidget* corner = area->cornerWidget(); corner != nullptr && corner->isVisible()) {
    parts.append(corner);
  }
  return parts;
}

int AccessibleScrollArea::childCount() const {
  return static_cast<int>(shownParts().size());
}

QAccessibleInterface* AccessibleScrollArea::child(int index) const {
  const QWidgetList parts = shownParts();
  if (index < 0 || index >= parts.size()) {
    return nullptr;
  }
  return QAccessible::queryAccessibleInterface(parts.at(index));
}

int AccessibleScrollArea::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr || child->object() == nullptr || !child->object()->isWidgetType()) {
    return -1;
  }
  // The cast relies on the widget check above. A widget that is not among the parts gives -1, the
  // same as no child.
  return static_cast<int>(shownParts().indexOf(static_cast<QWidget*>(child->object())));
}

}  // namespace vcl
