#pragma once
// Which requests over the accessibility bus go on to Qt's AT-SPI bridge as
// they came, which go on with their numbers brought into range, and which the
// layer answers or refuses itself (for the layer's own code; it includes Qt).
//
// Qt's bridge (Qt 6.4 to 6.8) trusts what it is sent. It reads a request's
// arguments by position without checking how many came, so a request with
// too few crashes it; it asks an object for the box of every character
// between two offsets it was sent, so a range from -2147483648 keeps it
// busy for minutes; it makes room for as many characters as an insertion
// says it brings (up to 4 GiB) before inserting them; and it hands a child
// index past the end to the object's interface unchecked. A check here is a
// function of the request and a few facts about its object, and costs
// nothing that grows with the numbers in the request.

#include <QString>
#include <QVariantList>
#include <functional>

namespace vcl {

// What is known of the object a request is for; each is read only when a
// check needs it.
struct TRequestFacts {
  std::function<int()> ChildCount;
  std::function<int()> CharacterCount;  // of its text (0 when it has none)
};

enum class TRequestVerdict {
  Forward,             // to the bridge as it came
  ForwardChanged,      // to the bridge, with Arguments in place of its own
  AnswerRangeExtents,  // the layer answers: the box of the characters First to
                       // Last in CoordType's coordinates; none when First > Last
  AnswerCharacter,     // the layer answers: the character at First; none when First < 0
  AnswerNoRanges,      // the layer answers: no ranges of text (the bridge has none to
                       // give, and its empty answer fails to go out)
  Refuse,              // the layer answers with the D-Bus error Error
};

struct TRequestCheck {
  TRequestVerdict Verdict = TRequestVerdict::Forward;
  QVariantList Arguments;
  int First = 0;
  int Last = -1;
  unsigned CoordType = 0;
  QString Error;        // a D-Bus error name
  QString Explanation;  // its message
};

// The check of one method call: its D-Bus interface, member, signature and
// arguments (as Qt D-Bus delivers them: int, uint, QString, bool, double).
TRequestCheck CheckRequest(const QString& interface, const QString& member,
                           const QString& signature, const QVariantList& arguments,
                           const TRequestFacts& facts);

// The first count characters (code points) of text; all of it when count is
// negative or at least its length.
QString FirstCharacters(const QString& text, int count);

}  // namespace vcl
