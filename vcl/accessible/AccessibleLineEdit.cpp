/*
 * Answers a screen reader's questions about an edit box and carries out its edits, translating
 * between the reader's character offsets and Qt's UTF-16 units. An offset comes in through Units
 * or UnitRange, which reject what lies outside the text; the segment functions and QLineEdit then
 * work in units, and Answer turns the result back into characters. Points supplies the table for
 * both directions and keeps it for the last text seen. Questions are put to the shown text, while
 * insertions and deletions all end in replaceText, which works on the box's real value.
 */
#include "vcl/accessible/AccessibleLineEdit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "vcl/accessible/TextSegments.h"

namespace vcl {

namespace {

// An edit box holds a single line, so paragraph, line and no boundary all come down to the whole
// line.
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

}  // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {
  addControllingSignal(QStringLiteral("textChanged(const QString&)"));
  addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit* AccessibleLineEdit::edit() const {
  return static_cast<QLineEdit*>(widget());
}

QString AccessibleLineEdit::shownText() const {
  return edit()->echoMode() == QLineEdit::Normal ? edit()->text() : edit()->displayText();
}

// The reference is to the one cached table, which a call with a different text overwrites. Finish
// with one text before asking about another.
const TCodePoints& AccessibleLineEdit::Points(const QString& shown) const {
  // Holding the text keeps its buffer: the box detaches from it before any
  // change, so the same buffer means the same text.
  if (shown.constData() != indexed_.constData() || shown.size() != indexed_.size()) {
    // The copy shares the caller's buffer, which is what lets the next call recognise the same
    // text by its address.
    indexed_ = shown;
    points_ = TCodePoints(shown);
  }
  return points_;
}

std::optional<int> AccessibleLineEdit::Units(const QString& shown, int offset) const {
  // The caret is already known in units, so it skips the conversion. Other offsets are counted in
  // characters: in a text of "a", an emoji and "b", offset 2 becomes unit 3, as the emoji takes
  // two units.
  if (offset == -2) {
    return static_cast<int>(edit()->cursorPosition());
  }
  const TCodePoints& points = Points(shown);
  if (!points.Holds(offset)) {
    return std::nullopt;
  }
  return points.ToUnits(offset);
}

std::optional<std::pair<int, int>> AccessibleLineEdit::UnitRange(const QString& shown, int start,
                                                                 int end) const {
  const TCodePoints& points = Points(shown);
  // The end marker is resolved before the check, which would otherwise see a negative offset.
  // Equal start and end pass as an empty range, and insertText depends on that.
  if (end == -1) {
    end = points.Count();
  }
  if (!points.Holds(start) || !points.Holds(end) || end < start) {
    return std::nullopt;
  }
  return std::pair{points.ToUnits(start), points.ToUnits(end)};
}

// The text is cut in units but its bounds are reported in characters, so a lone emoji at the start
// gives a string of size 2 with the offsets 0 and 1.
QString AccessibleLineEdit::Answer(const QString& shown, int unitStart, int unitEnd,
                                   int* startOffset, int* endOffset) const {
  const TCodePoints& points = Points(shown);
  *startOffset = points.ToPoints(unitStart);
  *endOffset = points.ToPoints(unitEnd);
  return shown.mid(unitStart, unitEnd - unitStart);
}

// With five characters in the box, offset 9 gives the range 5 to 5 and offset -7 gives 0 to 0.
QString AccessibleLineEdit::NoAnswer(const QString& shown, int offset, int* startOffset,
                                     int* endOffset) const {
  // An empty range at the end of the text nearest to the offset.
  *startOffset = *endOffset = offset < 0 ? 0 : Points(shown).Count();
  return QString();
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
  if (!edit()->isReadOnly()) {
    // QLineEdit cuts at its maximum length by units, which could split a surrogate pair, so the
    // text is shortened to whole characters beforehand.
    edit()->setText(LeftWhole(text, edit()->maxLength()));
  }
}

QAccessible::State AccessibleLineEdit::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.editable = true;
  state.selectableText = true;
  state.readOnly = edit()->isReadOnly();
  // Any echo mode but Normal counts as a password box, including the one that shows nothing at
  // all.
  state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
  return state;
}

// Each base class sits at its own address inside the object, and a void pointer forgets its type.
// The cast to the exact interface must therefore come before the conversion, or the caller would
// use the wrong part of the object.
void* AccessibleLineEdit::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) {
    return static_cast<QAccessibleTextInterface*>(this);
  }
  if (type == QAccessible::EditableTextInterface) {
    return static_cast<QAccessibleEditableTextInterface*>(this);
  }
  return QAccessibleWidget::interface_cast(type);
}

void AccessibleLineEdit::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = 0;
  // Without a selection, or for an index other than 0, both offsets stay at the 0 set above.
  if (selectionIndex == 0 && edit()->hasSelectedText()) {
    const TCodePoints& points = Points(shownText());
    *startOffset = points.ToPoints(static_cast<int>(edit()->selectionStart()));
    *endOffset = points.ToPoints(static_cast<int>(edit()->selectionEnd()));
  }
}

int AccessibleLineEdit::selectionCount() const {
  return edit()->hasSelectedText() ? 1 : 0;
}

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) {
  // An edit box has one selection at most, so adding one replaces whatever was selected.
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
  if (const auto range = UnitRange(shownText(), startOffset, endOffset)) {
    // QLineEdit wants a start and a length, not an end: units 3 to 7 are passed as 3 and 4.
    edit()->setSelection(range->first, range->second - range->first);
  }
}

int AccessibleLineEdit::cursorPosition() const {
  return Points(shownText()).ToPoints(edit()->cursorPosition());
}

void AccessibleLineEdit::setCursorPosition(int position) {
  if (position == -2) {
    return;  // the caret is where it is
  }
  if (const auto at = Units(shownText(), position)) {
    edit()->setCursorPosition(*at);
  }
}

// A range that runs past the end gives an empty string and is not shortened to fit. CharacterAt in
// the bus guard relies on this to answer 0 when asked at the end of the text.
QString AccessibleLineEdit::text(int startOffset, int endOffset) const {
  const QString shown = shownText();
  const auto range = UnitRange(shown, startOffset, endOffset);
  return range ? shown.mid(range->first, range->second - range->first) : QString();
}

QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
  // The text is fetched once, so that the offset, the segment and the answer all refer to the same
  // string. textAfterOffset and textAtOffset take the same steps and differ only in the segment
  // function.
  const QString shown = shownText();
  const auto at = Units(shown, offset);
  if (!at) {
    return NoAnswer(shown, offset, startOffset, endOffset);
  }
  const TTextRange range = SegmentBefore(shown, *at, UnitOf(boundaryType));
  return Answer(shown, range.Start, range.End, startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
  const QString shown = shownText();
  const auto at = Units(shown, offset);
  if (!at) {
    return NoAnswer(shown, offset, startOffset, endOffset);
  }
  const TTextRange range = SegmentAfter(shown, *at, UnitOf(boundaryType));
  return Answer(shown, range.Start, range.End, startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  const QString shown = shownText();
  const auto at = Units(shown, offset);
  if (!at) {
    return NoAnswer(shown, offset, startOffset, endOffset);
  }
  const TTextRange range = SegmentAt(shown, *at, UnitOf(boundaryType));
  return Answer(shown, range.Start, range.End, startOffset, endOffset);
}

// The bus guard also takes this count as the text's length when it checks a request, so it has to
// be in characters like the offsets.
int AccessibleLineEdit::characterCount() const {
  return Points(shownText()).Count();
}

QRect AccessibleLineEdit::characterRect(int offset) const {
  // Qt's bridge asks this once for every offset of a range it is sent,
  // however far outside the text: those are answered before any work.
  if (offset < 0) {
    return QRect();
  }
  const QString shown = shownText();
  if (offset > shown.size()) {
    return QRect();  // past the end however the text is counted
  }
  const TCodePoints& points = Points(shown);
  if (offset > points.Count()) {
    return QRect();
  }
  // Measured on the unscrolled text from the left of the text area: close
  // enough for a screen reader to point at, and it needs none of Qt's
  // private layout. At the end of the text, the caret's place.
  const int at = points.ToUnits(offset);
  // At the end of the text there is no next character; next equals at, and the width below becomes
  // 1 for the caret.
  const int next = offset < points.Count() ? points.ToUnits(offset + 1) : at;
  const QFontMetrics metrics(edit()->font());
  QStyleOptionFrame option;
  option.initFrom(edit());
  const QRect area = edit()->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit());
  constexpr int kTextIndent = 2;  // a line edit's text starts this far into its area
  const int left = area.left() + edit()->textMargins().left() + kTextIndent +
                   metrics.horizontalAdvance(shown.left(at));
  const int width = next > at ? metrics.horizontalAdvance(shown.mid(at, next - at)) : 1;
  // The line is centred vertically: in an area 24 high, a font 16 high starts 4 below the top.
  // Only the corner is mapped to the screen, since the size stays the same.
  const QRect local(left, area.top() + (area.height() - metrics.height()) / 2, width,
                    metrics.height());
  return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

// The point is in screen coordinates. Inside the box the answer is the nearest caret position, in
// characters; outside it is -1.
int AccessibleLineEdit::offsetAtPoint(const QPoint& point) const {
  const QPoint local = edit()->mapFromGlobal(point);
  if (!edit()->rect().contains(local)) {
    return -1;
  }
  return Points(shownText()).ToPoints(edit()->cursorPositionAt(local));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex) {
  if (const auto range = UnitRange(shownText(), startIndex, endIndex)) {
    // The box scrolls to keep its caret in view, so the caret is moved to the end of the range to
    // reveal it.
    edit()->setCursorPosition(range->second);
  }
}

QString AccessibleLineEdit::attributes(int offset, int* startOffset, int* endOffset) const {
  // Plain text: one run without attributes, over the whole text.
  const QString shown = shownText();
  if (!Units(shown, offset)) {
    return NoAnswer(shown, offset, startOffset, endOffset);
  }
  *startOffset = 0;
  *endOffset = Points(shown).Count();
  return QString();
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset) {
  replaceText(startOffset, endOffset, QString());
}

void AccessibleLineEdit::insertText(int offset, const QString& text) {
  if (offset == -2) {
    // replaceText does not know -2, so the caret is looked up here, already counted in characters.
    offset = cursorPosition();
  }
  replaceText(offset, offset, text);
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString& text) {
  if (edit()->isReadOnly()) {
    return;
  }
  const QString value = edit()->text();
  // Measured on the real value, because that is the string cut and written back below; the shown
  // text may be a mask.
  const auto range = UnitRange(value, startOffset, endOffset);
  if (!range) {
    return;
  }
  // What fits, as when the user pastes: whole characters only. (Qt's bridge
  // cuts a text it is sent to the length it is sent, in UTF-16 units, which
  // can leave the first half of a character at its end.)
  const qsizetype kept = value.size() - (range->second - range->first);
  // With a maximum of 10 and a value of 8 units of which 3 are replaced, 5 are kept and at most 5
  // may be inserted. The floor of 0 keeps a negative length from reaching LeftWhole.
  const QString inserted = LeftWhole(text, std::max<qsizetype>(0, edit()->maxLength() - kept));
  QString changed = value;
  changed.replace(range->first, range->second - range->first, inserted);
  edit()->setText(changed);
  // setText leaves the caret at the end of the text, so it is placed afterwards, just behind the
  // insertion: a start of 2 and 3 inserted units give 5.
  edit()->setCursorPosition(range->first + static_cast<int>(inserted.size()));
}

}  // namespace vcl
