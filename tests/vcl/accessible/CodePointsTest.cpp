/*
 * Checks the conversion between UTF-16 unit offsets and character offsets, and two ways of
 * shortening or repairing a string so that no half of a surrogate pair is left behind by a cut. A
 * table lists where each character of a text starts, and one parameterised test converts those
 * offsets in both directions. The other tests fix the results for offsets outside the text, for
 * cuts at several lengths, and for a caret that has to follow removed units.
 */
#include "vcl/accessible/CodePoints.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "support/CaseNames.h"

namespace {

struct CountCase {
  const char* why;
  QString text;
  // The unit offset where each character begins, and the text's size last.
  std::vector<int> starts;
};

std::ostream& operator<<(std::ostream& out, const CountCase& c) {
  return out << c.why;
}

class CharacterOffsets : public ::testing::TestWithParam<CountCase> {};

TEST_P(CharacterOffsets, CountCodePointsBothWays) {
  const CountCase& c = GetParam();
  const vcl::TCodePoints points(c.text);
  // The last entry is the text's size and not a character, so "tea" with {0, 1, 2, 3} has 3
  // characters and the empty text with {0} has none.
  const int count = static_cast<int>(c.starts.size()) - 1;
  ASSERT_EQ(points.Count(), count);
  for (int point = 0; point <= count; ++point) {
    const int unit = c.starts[static_cast<std::size_t>(point)];
    EXPECT_EQ(points.ToUnits(point), unit) << "character " << point;
    EXPECT_EQ(points.ToPoints(unit), point) << "unit " << unit;
    // Between the halves of a character is its start.
    if (point < count && c.starts[static_cast<std::size_t>(point) + 1] == unit + 2) {
      // For two emoji side by side, starting at 0, 2 and 4, unit 1 gives character 0 and unit 3
      // gives character 1.
      EXPECT_EQ(points.ToPoints(unit + 1), point) << "unit " << unit + 1;
    }
  }
  EXPECT_TRUE(points.Holds(0));
  // The position after the last character is valid too, as a caret can stand there.
  EXPECT_TRUE(points.Holds(count));
  EXPECT_FALSE(points.Holds(-1));
  EXPECT_FALSE(points.Holds(count + 1));
  EXPECT_FALSE(points.Holds(INT32_MIN));
  EXPECT_FALSE(points.Holds(INT32_MAX));
}

// In this order the two form one character. The row low, high, low therefore starts characters at
// 0, 1 and 3: the first half stands alone and the other two pair up.
const QChar kHigh(0xD83C);
const QChar kLow(0xDFC3);

INSTANTIATE_TEST_SUITE_P(
    CodePoints, CharacterOffsets,
    ::testing::Values(
        CountCase{"empty", QString(), {0}}, CountCase{"plain letters", "tea", {0, 1, 2, 3}},
        // 🏃 and 𠮷 take two units each; 野 and the letters one.
        CountCase{"a runner and a rare ideograph",
                  QString::fromUtf8("Run \U0001F3C3 5k \U00020BB7\u91CE"),
                  {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 12, 13}},
        CountCase{
            "two units first and last", QString::fromUtf8("\U0001F600x\U0001F600"), {0, 2, 3, 5}},
        CountCase{"pairs side by side", QString::fromUtf8("\U0001F600\U0001F600"), {0, 2, 4}},
        CountCase{"a lone first half is one character", QString("a") + kHigh + "b", {0, 1, 2, 3}},
        CountCase{"a lone second half is one character", QString("a") + kLow + kHigh, {0, 1, 2, 3}},
        CountCase{"halves the wrong way round are two", QString(kLow) + kHigh + kLow, {0, 1, 3}}),
    testing_support::NamedByWhy());

// The text is 3 units but 2 characters long, so the upper end differs by direction.
TEST(CharacterOffsetsOutside, AreTakenAsTheNearestEnd) {
  const vcl::TCodePoints points(QString::fromUtf8("a\U0001F600"));
  EXPECT_EQ(points.ToUnits(-1), 0);
  EXPECT_EQ(points.ToUnits(INT32_MAX), 3);
  EXPECT_EQ(points.ToPoints(INT32_MIN), 0);
  EXPECT_EQ(points.ToPoints(99), 2);
}

TEST(LeftWhole, NeverEndsInsideACharacter) {
  const QString emoji = QString::fromUtf8("\U0001F600");
  const QString text = QString("ab") + emoji + "c";
  EXPECT_EQ(vcl::LeftWhole(text, 100), text);
  EXPECT_EQ(vcl::LeftWhole(text, 5), text);
  EXPECT_EQ(vcl::LeftWhole(text, 4), QString("ab") + emoji);
  EXPECT_EQ(vcl::LeftWhole(text, 3), "ab");  // not "ab" and half an emoji
  EXPECT_EQ(vcl::LeftWhole(text, 0), "");
  EXPECT_EQ(vcl::LeftWhole(text, -5), "");
  // A lone first half at the end, as Qt's bridge leaves one, goes.
  EXPECT_EQ(vcl::LeftWhole(QString("ab") + emoji.at(0), 3), "ab");
}

// The caret moves back by one for each broken unit removed before it: with two removed, 5 becomes
// 3.
TEST(DropBrokenCharacters, KeepsWholeOnesAndTheCaretWithTheText) {
  const QString emoji = QString::fromUtf8("\U0001F600");
  const QChar high = emoji.at(0);
  struct {
    QString text;
    int caret;
    QString kept;
    int keptCaret;
  } cases[] = {
      {"ab" + emoji, 4, "ab" + emoji, 4},           // nothing broken
      {QString("a") + high + "bc", 2, "abc", 1},    // cut in the middle
      {QString("ab") + high, 3, "ab", 2},           // cut at the end
      {QString(high) + high + emoji, 0, emoji, 0},  // before the caret: stays
      {QString("a") + high + "b" + high + emoji, 5, "ab" + emoji, 3},
      {QString(emoji.at(1)) + "a", 2, QString(emoji.at(1)) + "a", 2},  // a second half alone
  };
  for (auto& c : cases) {
    QString text = c.text;
    int caret = c.caret;
    vcl::DropBrokenCharacters(text, caret);
    EXPECT_EQ(text, c.kept);
    EXPECT_EQ(caret, c.keptCaret) << text.size();
  }
}

}  // namespace
