#pragma once
// Offsets into a text in two counts: characters (Unicode code points), as
// assistive technologies count them over AT-SPI, and UTF-16 units, as a
// QString counts them. They differ wherever the text holds a character
// beyond the Basic Multilingual Plane (most emoji, rarer CJK ideographs such
// as 𠮷), which takes two units.
//
// Built once for a text, it converts either way in logarithmic time, so a
// question repeated for many offsets of a long text stays cheap. A unit
// offset that falls between the two halves of a character is taken as the
// character's start: no answer ever splits one. A lone surrogate counts as
// one character, as it reaches a reader (as U+FFFD).

#include <QString>
#include <vector>

namespace vcl {

class TCodePoints {
 public:
  TCodePoints() = default;
  explicit TCodePoints(const QString& text);

  // How many characters the text holds.
  int Count() const { return units_ - static_cast<int>(pairs_.size()); }
  // Whether a character offset lies in the text: 0 to Count(), the end
  // included.
  bool Holds(int point) const { return 0 <= point && point <= Count(); }

  // The unit offset where character offset `point` (0 to Count()) begins.
  int ToUnits(int point) const;
  // The character offset of unit offset `unit` (0 to the text's size).
  int ToPoints(int unit) const;

 private:
  int units_ = 0;
  // The character offset of each character that takes two units, in order.
  std::vector<int> pairs_;
};

// The longest start of text of at most `units` units that ends on a whole
// character: never with the first half of one.
QString LeftWhole(const QString& text, qsizetype units);

// Drops the first half of every character whose second half is missing,
// as a cut at a length in UTF-16 units can leave; a caret after one moves
// back with the text.
void DropBrokenCharacters(QString& text, int& caret);

}  // namespace vcl
