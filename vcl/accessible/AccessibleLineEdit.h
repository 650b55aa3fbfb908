#pragma once
// What a screen reader finds in an edit box: its name, its text and caret,
// and the text interface through which it reads characters, words and
// sentences and edits the text.
//
// It stands in for Qt's own line-edit interface, whose word questions hang
// Qt 6.4 (see TextSegments.h), and which counts offsets in UTF-16 units:
// every offset it takes and gives is a character (Unicode code point), as
// AT-SPI counts them, so that a reader moving by character never lands
// between the halves of an emoji. Qt's AT-SPI bridge passes offsets through
// unchanged (Qt 6.4 and 6.8 alike). A request outside the text (a negative
// offset, one past the end, a reversed range, a selection other than the
// first) is answered with nothing, at once; -2 as an offset is the caret,
// and -1 as the end of a range is the end of the text.

#include <QAccessibleWidget>
#include <QString>
#include <optional>
#include <utility>

#include "vcl/accessible/CodePoints.h"

class QLineEdit;

namespace vcl {

class AccessibleLineEdit final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
 public:
  explicit AccessibleLineEdit(QLineEdit* edit);

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* edit() const;
  // The text as the box shows it (masked in a password box).
  QString shownText() const;
  // Where the characters of the shown text begin, kept while the text stays
  // the same, so that a reader asking offset after offset costs little.
  const TCodePoints& Points(const QString& shown) const;
  // A character offset the caller gave, as a unit offset into shown; -2 is
  // the caret. Nothing when it lies outside the text.
  std::optional<int> Units(const QString& shown, int offset) const;
  // A character range [start, end) the caller gave, in units, -1 as the end
  // meaning the end of the text. Nothing unless it lies inside the text in
  // order.
  std::optional<std::pair<int, int>> UnitRange(const QString& shown, int start, int end) const;
  // A segment found in units, given back to the caller in characters.
  QString Answer(const QString& shown, int unitStart, int unitEnd, int* startOffset,
                 int* endOffset) const;
  QString NoAnswer(const QString& shown, int offset, int* startOffset, int* endOffset) const;

  mutable QString indexed_;
  mutable TCodePoints points_;
};

}  // namespace vcl
