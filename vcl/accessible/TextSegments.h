#pragma once
// Splitting a line of text into characters, words and sentences, for what a
// screen reader asks of an edit box ("the word at offset 5", "the sentence
// before offset 12").
//
// Qt 6.4's own answer to these questions loops forever when a word boundary
// is asked for at the end of a line edit's text, which hangs the program; the
// layer answers them here instead. Every answer is a range inside the text,
// given promptly for any offset: offsets outside the text are taken as its
// nearest end. Characters are what a user sees as one (a letter with its
// combining marks, an emoji); words and sentences follow Unicode's rules,
// with the spaces between words as segments of their own. A single-line edit
// box is one line and one paragraph.

#include <QString>

namespace vcl {

enum class TTextUnit { Character, Word, Sentence, Line };

// Where a segment is: [Start, End) in UTF-16 code units.
struct TTextRange {
  int Start = 0;
  int End = 0;
  bool operator==(const TTextRange&) const = default;
};

// The segment at offset; at the end of the text, the last word, sentence or
// line, but no character.
TTextRange SegmentAt(const QString& text, int offset, TTextUnit unit);
// The segment just before, or just after, the one at offset; an empty range
// at the start, or the end, of the text when there is none.
TTextRange SegmentBefore(const QString& text, int offset, TTextUnit unit);
TTextRange SegmentAfter(const QString& text, int offset, TTextUnit unit);

}  // namespace vcl
