#pragma once
// What a screen reader finds in a scroll area: its viewport, and each scroll
// bar and the corner widget while they show, as Qt presents them.
//
// It stands in for Qt's own scroll-area interface (Qt 6.4 to 6.8 at least),
// which hands out a child for any index without checking it: an AT-SPI
// request for the child one past the last crashed the program. This one
// answers an index out of range with no child.

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace vcl {

class AccessibleScrollArea final : public QAccessibleWidget {
 public:
  explicit AccessibleScrollArea(QAbstractScrollArea* area);

  int childCount() const override;
  QAccessibleInterface* child(int index) const override;
  int indexOfChild(const QAccessibleInterface* child) const override;

 private:
  // The widgets a reader finds in the area, in Qt's order.
  QWidgetList shownParts() const;
};

}  // namespace vcl
