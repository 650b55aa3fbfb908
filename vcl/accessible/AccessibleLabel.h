#pragma once
// What a screen reader finds in a label whose shown text Qt does not hold:
// a label that draws its text itself (PaintedLabel.h) tells Qt nothing of
// each new text, so Qt's own label interface, which reads QLabel::text(),
// would read an old one. This one reads the text the label shows, and is
// otherwise what Qt presents for a text label: static text named by its
// text (or its accessible name), an image interface with no image.

#include <QAccessibleWidget>
#include <QString>

class QLabel;

namespace vcl {

// A label that knows the text it shows.
class ShownTextSource {
 public:
  virtual QString ShownText() const = 0;

 protected:
  ~ShownTextSource() = default;
};

class AccessibleLabel final : public QAccessibleWidget, public QAccessibleImageInterface {
 public:
  AccessibleLabel(QLabel* label, const ShownTextSource* source);

  QString text(QAccessible::Text t) const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  QString imageDescription() const override;
  QSize imageSize() const override;
  QPoint imagePosition() const override;

 private:
  const ShownTextSource* source_;
};

}  // namespace vcl
