// What the layer lets through to Qt's AT-SPI bridge, changes, answers itself
// or refuses: one line per request, with the reason.

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <string>

#include "vcl/accessible/AtSpiRequestCheck.h"

namespace {

using vcl::TRequestVerdict;

// The trailing dot lets Interface() append a short name directly: "Text" becomes
// "org.a11y.atspi.Text".
const QString kAtSpi = QStringLiteral("org.a11y.atspi.");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// One request with its expected outcome. Rows fill it by position, so a row that needs error must
// write out forwarded, first and last too, while a plain Forward row can stop after verdict.
struct Case {
  const char* reason;
  QString interface;  // after "org.a11y.atspi.", or a whole name with a dot in front
  QString member;
  QString signature;
  QVariantList arguments;
  TRequestVerdict verdict;
  QVariantList forwarded = {};  // for ForwardChanged
  // Both offsets are inclusive, so an empty range has last one below first: the range {2, 2} gives
  // 2 and 1. For AnswerCharacter only first counts, and -1 means that no character stands at the
  // offset.
  int first = 0;                // for the answers
  int last = -1;
  QString error = {};  // for Refuse, after "org.freedesktop.DBus.Error."
};

// A leading dot marks a full name and is cut off; a name without one gets the AT-SPI prefix.
QString Interface(const QString& given) {
  return given.startsWith('.') ? given.mid(1) : kAtSpi + given;
}

// An object with 3 children and a text of 5 characters.
const vcl::TRequestFacts kFacts{[] { return 3; }, [] { return 5; }};

// One character that takes two UTF-16 units, so a count of characters and a count of units differ.
// It must stand above the tables: objects at namespace scope in one file are initialised from top
// to bottom, and rows in both tables are built from it.
const QString kEmoji = QString::fromUtf8("😀");

// A table case's name: its reason.
template <class T>
std::string Reason(const testing::TestParamInfo<T>& info) {
  std::string name;
  for (const char* c = info.param.reason; *c != '\0'; ++c) {
    // GoogleTest takes only letters, digits and underscores in a parameter name, so "a range to
    // the end (-1)" becomes "a_range_to_the_end___1_". Two reasons in one table that differ only
    // in punctuation would collide. The cast is needed because isalnum is undefined for negative
    // char values.
    name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  }
  return name;
}

// The numbers follow from kFacts. With 3 children the valid indexes are 0 to 2, so 3 is sent on as
// -1. With 5 characters a range end of -1 or beyond the text counts as 5, giving last 4, while an
// end of -100 counts as 0, giving last -1. A reversed range is not swapped: {4, 1} gives 4 and 0.
// For InsertText the length sent on counts UTF-16 units of the shortened text, so one emoji out of
// two goes on with length 2.
const Case kCases[] = {
    // Children: the bridge answers "none" for a negative index only.
    {"a child inside", "Accessible", "GetChildAtIndex", "i", {2}, TRequestVerdict::Forward},
    {"one past the last child",
     "Accessible",
     "GetChildAtIndex",
     "i",
     {3},
     TRequestVerdict::ForwardChanged,
     {-1}},
    {"the largest index",
     "Accessible",
     "GetChildAtIndex",
     "i",
     {INT_MAX},
     TRequestVerdict::ForwardChanged,
     {-1}},
    {"a negative index", "Accessible", "GetChildAtIndex", "i", {-5}, TRequestVerdict::Forward},
    // Range extents: two boxes measured, whatever the numbers.
    {"a range from the smallest integer to before the text",
     "Text",
     "GetRangeExtents",
     "iiu",
     {INT_MIN, -100, 0u},
     TRequestVerdict::AnswerRangeExtents,
     {},
     0,
     -1},
    {"a range to the end (-1)",
     "Text",
     "GetRangeExtents",
     "iiu",
     {1, -1, 1u},
     TRequestVerdict::AnswerRangeExtents,
     {},
     1,
     4},
    {"a range reaching past both ends",
     "Text",
     "GetRangeExtents",
     "iiu",
     {-7, INT_MAX, 2u},
     TRequestVerdict::AnswerRangeExtents,
     {},
     0,
     4},
    {"an empty range",
     "Text",
     "GetRangeExtents",
     "iiu",
     {2, 2, 0u},
     TRequestVerdict::AnswerRangeExtents,
     {},
     2,
     1},
    {"a reversed range",
     "Text",
     "GetRangeExtents",
     "iiu",
     {4, 1, 0u},
     TRequestVerdict::AnswerRangeExtents,
     {},
     4,
     0},
    {"an unknown kind of coordinates",
     "Text",
     "GetRangeExtents",
     "iiu",
     {0, 2, 3u},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "InvalidArgs"},
    // The character at an offset.
    {"the last character",
     "Text",
     "GetCharacterAtOffset",
     "i",
     {4},
     TRequestVerdict::AnswerCharacter,
     {},
     4},
    {"the end of the text",
     "Text",
     "GetCharacterAtOffset",
     "i",
     {5},
     TRequestVerdict::AnswerCharacter,
     {},
     -1},
    {"a negative offset",
     "Text",
     "GetCharacterAtOffset",
     "i",
     {INT_MIN},
     TRequestVerdict::AnswerCharacter,
     {},
     -1},
    {"bounded ranges",
     "Text",
     "GetBoundedRanges",
     "iiiiuuu",
     {0, 0, 9, 9, 0u, 0u, 0u},
     TRequestVerdict::AnswerNoRanges},
    // Insertion: never more than the text sent, and never half a character.
    {"a length far past the text",
     "EditableText",
     "InsertText",
     "isi",
     {0, "abc", INT_MAX},
     TRequestVerdict::ForwardChanged,
     {0, "abc", 3}},
    {"a shorter length",
     "EditableText",
     "InsertText",
     "isi",
     {7, "abc", 2},
     TRequestVerdict::ForwardChanged,
     {7, "ab", 2}},
    {"a negative length: all of it",
     "EditableText",
     "InsertText",
     "isi",
     {0, "abc", -1},
     TRequestVerdict::ForwardChanged,
     {0, "abc", 3}},
    {"a length in characters, not UTF-16 units",
     "EditableText",
     "InsertText",
     "isi",
     {0, kEmoji + kEmoji, 1},
     TRequestVerdict::ForwardChanged,
     {0, kEmoji, 2}},
    // Offsets the text interface bounds itself go on as they are.
    {"a text range past the end", "Text", "GetText", "ii", {0, INT_MAX}, TRequestVerdict::Forward},
    {"a deletion at the limits",
     "EditableText",
     "DeleteText",
     "ii",
     {INT_MIN, INT_MAX},
     TRequestVerdict::Forward},
    {"an action index past the last",
     "Action",
     "DoAction",
     "i",
     {INT_MAX},
     TRequestVerdict::Forward},
    // Requests the bridge would read past their arguments.
    {"a call with too few arguments",
     "Accessible",
     "GetChildAtIndex",
     "",
     {},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "InvalidArgs"},
    {"a call with arguments of the wrong kind",
     "Text",
     "GetText",
     "ss",
     {"a", "b"},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "InvalidArgs"},
    {"a value set as a method",
     "Value",
     "SetCurrentValue",
     "d",
     {1.0},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownMethod"},
    {"a method the bridge does not know",
     "Text",
     "GetEverything",
     "",
     {},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownMethod"},
    {"a table, which the layer has none of",
     "Table",
     "GetAccessibleAt",
     "ii",
     {0, 0},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownMethod"},
    {"all properties at once",
     ".org.freedesktop.DBus.Properties",
     "GetAll",
     "s",
     {"org.a11y.atspi.Text"},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownMethod"},
    {"a method's name as a property",
     ".org.freedesktop.DBus.Properties",
     "Get",
     "ss",
     {"org.a11y.atspi.Text", "RangeExtents"},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownProperty"},
    {"a property request with too few arguments",
     ".org.freedesktop.DBus.Properties",
     "Get",
     "s",
     {"org.a11y.atspi.Text"},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownMethod"},
    {"a read-only property set",
     ".org.freedesktop.DBus.Properties",
     "Set",
     "ssv",
     {"org.a11y.atspi.Accessible", "Name", "x"},
     TRequestVerdict::Refuse,
     {},
     0,
     -1,
     "UnknownProperty"},
    // What the bridge answers well.
    {"a property",
     ".org.freedesktop.DBus.Properties",
     "Get",
     "ss",
     {"org.a11y.atspi.Text", "CharacterCount"},
     TRequestVerdict::Forward},
    {"a value set as a property",
     ".org.freedesktop.DBus.Properties",
     "Set",
     "ssv",
     {"org.a11y.atspi.Value", "CurrentValue", 1.0},
     TRequestVerdict::Forward},
    {"introspection",
     ".org.freedesktop.DBus.Introspectable",
     "Introspect",
     "",
     {},
     TRequestVerdict::Forward},
};

class CheckRequestTable : public testing::TestWithParam<Case> {};

TEST_P(CheckRequestTable, AnswersOrPassesOnInRange) {
  const Case& c = GetParam();
  const vcl::TRequestCheck check =
      vcl::CheckRequest(Interface(c.interface), c.member, c.signature, c.arguments, kFacts);
  // Stops the case on a wrong verdict, since the verdict decides which other fields are compared
  // below.
  ASSERT_EQ(check.Verdict, c.verdict);
  // There is no default label, so a compiler that warns about unhandled enumerators points here
  // when a verdict is added.
  switch (c.verdict) {
    case TRequestVerdict::ForwardChanged:
      EXPECT_EQ(check.Arguments, c.forwarded);
      break;
    case TRequestVerdict::AnswerRangeExtents:
      EXPECT_EQ(check.First, c.first);
      EXPECT_EQ(check.Last, c.last);
      // The coordinate type is the request's third argument, handed through unchanged; at(2)
      // requires three arguments in each row with this verdict.
      EXPECT_EQ(check.CoordType, c.arguments.at(2).toUInt());
      break;
    case TRequestVerdict::AnswerCharacter:
      EXPECT_EQ(check.First, c.first);
      break;
    case TRequestVerdict::Refuse:
      EXPECT_EQ(check.Error, "org.freedesktop.DBus.Error." + c.error);
      // Only the presence of an explanation is fixed, not its wording.
      EXPECT_FALSE(check.Explanation.isEmpty());
      break;
    case TRequestVerdict::Forward:
    case TRequestVerdict::AnswerNoRanges:
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, CheckRequestTable, testing::ValuesIn(kCases), Reason<Case>);

TEST(CheckRequest, ReadsOnlyTheFactItNeeds) {
  // Counting a long text's characters costs; a request about children or
  // actions must not.
  int counted = 0;
  // The comma expression bumps the counter and still returns 5. Capturing by reference keeps the
  // count in the local variable even if the facts are copied.
  const vcl::TRequestFacts facts{[] { return 3; }, [&] { return ++counted, 5; }};
  // Index 7 is past the 3 children, so the child count alone settles this request. The results are
  // dropped because only the counter matters here.
  vcl::CheckRequest(kAtSpi + "Accessible", "GetChildAtIndex", "i", {7}, facts);
  vcl::CheckRequest(kAtSpi + "Action", "DoAction", "i", {7}, facts);
  // The length 9 is bounded by the one character sent, not by the text already in the object.
  vcl::CheckRequest(kAtSpi + "EditableText", "InsertText", "isi", {0, "a", 9}, facts);
  EXPECT_EQ(counted, 0);
}

// count is in characters, not UTF-16 units, and a negative one asks for the whole text.
struct Cut {
  const char* reason;
  QString text;
  int count;
  QString first;
};

// "a", the emoji and "b" take four units, and the first two characters are three of them. 0xD800
// followed by "b" has no second half, so it counts alone. The NUL is added as a QChar because a C
// string literal would end at it.
const Cut kCuts[] = {
    {"nothing of nothing", "", 3, ""},
    {"none", "abc", 0, ""},
    {"more than there is", "abc", 5, "abc"},
    {"all, when negative", "abc", -1, "abc"},
    {"a pair of UTF-16 units is one character", "a" + kEmoji + "b", 2, "a" + kEmoji},
    {"a lone surrogate is one character", QString(QChar(0xD800)) + "b", 1, QString(QChar(0xD800))},
    {"a NUL is one character", QString("a") + QChar(0) + "b", 2, QString("a") + QChar(0)},
};

class FirstCharactersTable : public testing::TestWithParam<Cut> {};

TEST_P(FirstCharactersTable, CutsBetweenCharacters) {
  EXPECT_EQ(vcl::FirstCharacters(GetParam().text, GetParam().count), GetParam().first);
}

INSTANTIATE_TEST_SUITE_P(Texts, FirstCharactersTable, testing::ValuesIn(kCuts), Reason<Cut>);

}  // namespace
