/*
 * Presents a QLineEdit to assistive technology as an editable text. Reads go through shownText(),
 * so content, lengths and text segments all describe what the edit displays, while edits are
 * applied to the real text. Offsets from a client pass through Offset() in nearly all methods,
 * which resolves the cursor marker and clamps the rest to the text. Nothing is cached: each call
 * asks the widget again, so answers follow its current state.
 */
#include "vcl/AccessibleLineEdit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "vcl/TextSegments.h"

namespace vcl {

namespace {

// A line edit holds a single line, so line, paragraph and "no boundary" all come to the same unit.
// Without a default label, compilers that warn about unhandled enumerators will point here when
// one is added.
TTextUnit UnitOf(QAccessible::TextBoundaryType type) {
  switch (type) {
    case QAccessible::CharBoundary:
      return TTextUnit::Character;
    case QAccessible::WordBoundary:
      return TTextUnit::Word;
    case QAccessible::SentenceBoundary:
      return TTextUnit::Sentence;
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
      break;
  }
  return TTextUnit::Line;
}

// Hands back the segment together with its bounds, taken from one range so that they agree. End is
// exclusive: 2 to 5 yields three characters. Both pointers are written unconditionally and must
// not be null.
QString Answer(const QString& text, TTextRange range, int* startOffset, int* endOffset) {
  *startOffset = range.Start;
  *endOffset = range.End;
  return text.mid(range.Start, range.End - range.Start);
}

}  // namespace

// Objects connected to a controlling signal are reported as controlled by this edit, so changing
// and submitting the text are what establish that relation.
AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

// The cast holds because the constructor accepts nothing but a QLineEdit.
QLineEdit* AccessibleLineEdit::edit() const {
  return static_cast<QLineEdit*>(widget());
}

// In the other echo modes displayText() gives what is on screen, such as mask characters. With
// NoEcho that is empty, so characterCount() is 0.
QString AccessibleLineEdit::shownText() const {
  return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
}

// -2 stands for the cursor. Other values are clamped: in a text of 5 characters, 9 becomes 5 and
// -1 becomes 0, which is why text() deals with its own -1 before calling this.
int AccessibleLineEdit::Offset(int offset) const {
  if (offset == -2) {
    return edit()->cursorPosition();
  }
  return std::clamp(offset, 0, characterCount());
}

QString AccessibleLineEdit::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) {
    return shownText();
  }
  return QAccessibleWidget::text(t);
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // QLineEdit::setText() works on a read-only edit too, so the check has to be made here.
  if (!edit()->isReadOnly()) {
    edit()->setText(text);
  }
}

QAccessible::State AccessibleLineEdit::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  // Stays true for a read-only edit; readOnly below carries that difference.
  state.editable = true;
  state.selectableText = true;
  state.readOnly = edit()->isReadOnly();
  state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
  return state;
}

// The result is a void pointer, so each cast must name the exact interface asked for: the bases
// lie at different addresses within the object, and the caller cannot adjust the pointer
// afterwards.
void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

// A line edit has at most one selection, index 0. Any other index, or no selection, yields the
// empty range 0 to 0.
void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  if (selectionIndex == 0 && edit()->hasSelectedText()) {
    *startOffset = static_cast<int>(edit()->selectionStart());
    *endOffset = static_cast<int>(edit()->selectionEnd());
  }
}

int AccessibleLineEdit::selectionCount() const {
  return edit()->hasSelectedText() ? 1 : 0;
}

// With room for only one selection, adding one replaces the current one.
void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void AccessibleLineEdit::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) {
    edit()->deselect();
  }
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) {
    return;
  }
  const int start = Offset(startOffset);
  const int end = Offset(endOffset);
  // QLineEdit takes a start and a length, and the length may be negative: offsets 5 and 2 become
  // (5, -3), which selects from 2 to 5 and leaves the cursor at 2.
  edit()->setSelection(start, end - start);
}

int AccessibleLineEdit::cursorPosition() const {
  return edit()->cursorPosition();
}

void AccessibleLineEdit::setCursorPosition(int position) {
  edit()->setCursorPosition(Offset(position));
}

QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
  const int start = Offset(startOffset);
  // -1 as the end means "to the end of the text".
  const int end = endOffset == -1 ? characterCount() : Offset(endOffset);
  // An empty or reversed range gives an empty string; 0 and -1 give the whole shown text.
  return start < end ? shownText().mid(start, end - start) : QString();
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  // The segment is searched in the same copy of the text it is then cut from.
  const QString shown = shownText();
  return Answer(shown, SegmentBefore(shown, Offset(offset), UnitOf(boundaryType)), startOffset,
                endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  const QString shown = shownText();
  return Answer(shown, SegmentAfter(shown, Offset(offset), UnitOf(boundaryType)), startOffset,
                endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  const QString shown = shownText();
  return Answer(shown, SegmentAt(shown, Offset(offset), UnitOf(boundaryType)), startOffset,
                endOffset);
}

int AccessibleLineEdit::characterCount() const {
  return static_cast<int>(shownText().size());
}

QRect AccessibleLineEdit::characterRect(int offset) const {
  // Measured on the unscrolled text from the left of the text area: close
  // enough for a screen reader to point at, and it needs none of Qt's
  // private layout.
  const QString shown = shownText();
  // Clamped directly and not through Offset(), so -2 means the first character here, not the
  // cursor.
  const int at = std::clamp(offset, 0, static_cast<int>(shown.size()));
  const QFontMetrics metrics(edit()->font());
  QStyleOptionFrame option;
  option.initFrom(edit());
  const QRect area = edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit());
  constexpr int kTextIndent = 2;  // a line edit's text starts this far into its area
  // The advance of everything before the character gives its left edge: with an area starting at
  // 3, no margin and 20 px of preceding text, that is 3 + 0 + 2 + 20 = 25.
  const int left = area.left() + edit()->textMargins().left() + kTextIndent +
                   metrics.horizontalAdvance(shown.left(at));
  // Past the last character there is nothing to measure, so the end position gets a 1 px wide
  // rectangle, like a cursor.
  const int width = at < shown.size() ? metrics.horizontalAdvance(shown.mid(at, 1)) : 1;
  const QRect local(left, area.top() + (area.height() - metrics.height()) / 2, width,
                    metrics.height());
  // Only the corner needs translating to screen coordinates; the size stays the same.
  return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
  const QPoint local = edit()->mapFromGlobal(point);
  // cursorPositionAt() gives a position even for a point outside the edit, so such points are
  // answered with -1 first.
  if (!edit()->rect().contains(local)) {
    return -1;
  }
  return edit()->cursorPositionAt(local);
}

// Moving the cursor makes the edit scroll it into view. The side effects are that the user's
// cursor moves and any selection is dropped; the start index is ignored.
void AccessibleLineEdit::scrollToSubstring(int, int endIndex) {
  edit()->setCursorPosition(Offset(endIndex));
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
  // Plain text: one run without attributes.
  Q_UNUSED(offset);
  *startOffset = 0;
  *endOffset = characterCount();
  return QString();
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

// An empty range at the offset turns the replacement into an insertion, with its read-only check
// and length limit included.
void AccessibleLineEdit::insertText(int offset, const QString& text) {
  replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
  if (edit()->isReadOnly()) {
    return;
  }
  const int start = Offset(startOffset);
  // A reversed range collapses to its start, so 4 and 2 insert at 4 and remove nothing.
  const int end = std::max(start, Offset(endOffset));
  QString value = edit()->text();
  value.replace(start, end - start, text);
  edit()->setText(value.left(edit()->maxLength()));
  // Must follow setText(), which puts the cursor at the end. Replacing 1 to 3 of "abcdef" by "XY"
  // gives "aXYdef" with the cursor at 3, just after the new text; the minimum keeps it within a
  // text cut at maxLength().
  edit()->setCursorPosition(std::min(start + static_cast<int>(text.size()), edit()->maxLength()));
}

}  // namespace vcl
