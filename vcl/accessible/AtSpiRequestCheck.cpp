/*
 * Decides what happens to one accessibility request: forward it, forward it changed, answer it in
 * the layer, or refuse it. A property request is looked up in one table and an AT-SPI call in
 * another; a call on other interfaces passes untouched. The signature is compared before an
 * argument is read by position, so every at() below relies on that order. Nothing is kept between
 * calls, and the facts about the object come in as callbacks.
 */
#include "vcl/accessible/AtSpiRequestCheck.h"

#include <algorithm>
#include <iterator>

namespace vcl {

namespace {

// The closing dot lets the tables hold bare interface names, and keeps the prefix test in
// CheckRequest from matching a longer word.
const QString kAtSpi = QStringLiteral("org.a11y.atspi.");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kUnknownMethod = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
const QString kUnknownProperty = QStringLiteral("org.freedesktop.DBus.Error.UnknownProperty");

// The methods of the AT-SPI interfaces that Qt's bridge answers (6.4 to
// 6.8), each with the arguments it reads. Tables are left out: the layer
// has none, and the bridge's table code trusts every index.
struct Method {
  const char* Interface;  // after "org.a11y.atspi."
  const char* Member;
  // D-Bus type codes, one letter per argument here (i int, u unsigned, s string, b boolean); empty
  // when the method takes none.
  const char* Signature;
};

// A row here lets a method through with its arguments as they came, unless CheckArguments has a
// branch for it. Names can repeat across interfaces with different signatures: GetAttributes takes
// nothing on Accessible but an int on Text.
constexpr Method kMethods[] = {
    {"Accessible", "GetChildAtIndex", "i"},
    {"Accessible", "GetChildren", ""},
    {"Accessible", "GetIndexInParent", ""},
    {"Accessible", "GetRelationSet", ""},
    {"Accessible", "GetRole", ""},
    {"Accessible", "GetRoleName", ""},
    {"Accessible", "GetLocalizedRoleName", ""},
    {"Accessible", "GetState", ""},
    {"Accessible", "GetAttributes", ""},
    {"Accessible", "GetApplication", ""},
    {"Accessible", "GetInterfaces", ""},
    {"Application", "GetLocale", "u"},
    {"Component", "Contains", "iiu"},
    {"Component", "GetAccessibleAtPoint", "iiu"},
    {"Component", "GetExtents", "u"},
    {"Component", "GetPosition", "u"},
    {"Component", "GetSize", ""},
    {"Component", "GetLayer", ""},
    {"Component", "GetMDIZOrder", ""},
    {"Component", "GrabFocus", ""},
    {"Component", "GetAlpha", ""},
    {"Component", "SetExtents", "iiiiu"},
    {"Component", "SetPosition", "iiu"},
    {"Component", "SetSize", "ii"},
    {"Action", "GetDescription", "i"},
    {"Action", "GetName", "i"},
    {"Action", "GetKeyBinding", "i"},
    {"Action", "GetActions", ""},
    {"Action", "DoAction", "i"},
    {"Text", "GetText", "ii"},
    {"Text", "SetCaretOffset", "i"},
    {"Text", "GetTextBeforeOffset", "iu"},
    {"Text", "GetTextAtOffset", "iu"},
    {"Text", "GetTextAfterOffset", "iu"},
    {"Text", "GetStringAtOffset", "iu"},
    {"Text", "GetCharacterAtOffset", "i"},
    {"Text", "GetAttributeValue", "is"},
    {"Text", "GetAttributes", "i"},
    {"Text", "GetAttributeRun", "ib"},
    {"Text", "GetDefaultAttributes", ""},
    {"Text", "GetDefaultAttributeSet", ""},
    {"Text", "GetCharacterExtents", "iu"},
    {"Text", "GetOffsetAtPoint", "iiu"},
    {"Text", "GetNSelections", ""},
    {"Text", "GetSelection", "i"},
    {"Text", "AddSelection", "ii"},
    {"Text", "RemoveSelection", "i"},
    {"Text", "SetSelection", "iii"},
    {"Text", "GetRangeExtents", "iiu"},
    {"Text", "GetBoundedRanges", "iiiiuuu"},
    {"Text", "ScrollSubstringTo", "iiu"},
    {"EditableText", "SetTextContents", "s"},
    {"EditableText", "InsertText", "isi"},
    {"EditableText", "CopyText", "ii"},
    {"EditableText", "CutText", "ii"},
    {"EditableText", "DeleteText", "ii"},
    {"EditableText", "PasteText", "i"},
    {"Selection", "GetSelectedChild", "i"},
    {"Selection", "SelectChild", "i"},
    {"Selection", "DeselectSelectedChild", "i"},
    {"Selection", "IsChildSelected", "i"},
    {"Selection", "SelectAll", ""},
    {"Selection", "ClearSelection", ""},
    {"Selection", "DeselectChild", "i"},
};

// The properties the bridge answers: it reads a property request as the
// method "Get" or "Set" + name with the request's arguments, so a name
// that is no property makes it read arguments the request has not got.
struct Property {
  const char* Interface;
  const char* Name;
  // False makes a Set fail as if the name were unknown, while Get still works.
  bool Writable;
};

constexpr Property kProperties[] = {
    {"Accessible", "Name", false},         {"Accessible", "Description", false},
    {"Accessible", "Parent", false},       {"Accessible", "ChildCount", false},
    {"Accessible", "AccessibleId", false}, {"Accessible", "HelpText", false},
    {"Accessible", "Locale", false},       {"Application", "ToolkitName", false},
    {"Application", "Version", false},     {"Application", "Id", true},
    {"Action", "NActions", false},         {"Text", "CharacterCount", false},
    {"Text", "CaretOffset", false},        {"Value", "MinimumValue", false},
    {"Value", "MaximumValue", false},      {"Value", "MinimumIncrement", false},
    {"Value", "CurrentValue", true},       {"Selection", "NSelectedChildren", false},
};

// Both parts must match exactly, including case. The result points into the constant table, so it
// stays valid; null means no such row.
const Method* FindMethod(const QString& interface, const QString& member) {
  const auto found = std::find_if(std::begin(kMethods), std::end(kMethods), [&](const Method& m) {
    return interface == kAtSpi + QLatin1String(m.Interface) && member == QLatin1String(m.Member);
  });
  return found == std::end(kMethods) ? nullptr : found;
}

const Property* FindProperty(const QString& interface, const QString& name) {
  const auto found =
      std::find_if(std::begin(kProperties), std::end(kProperties), [&](const Property& p) {
        return interface == kAtSpi + QLatin1String(p.Interface) && name == QLatin1String(p.Name);
      });
  return found == std::end(kProperties) ? nullptr : found;
}

// The message is derived from the error name, and any name but the two tested gets the text about
// arguments, so a new error needs its own branch.
TRequestCheck Refused(const QString& error) {
  TRequestCheck check;
  check.Verdict = TRequestVerdict::Refuse;
  check.Error = error;
  if (error == kUnknownMethod) {
    check.Explanation = QStringLiteral("No such method on this object");
  } else if (error == kUnknownProperty) {
    check.Explanation = QStringLiteral("No such property on this object");
  } else {
    check.Explanation = QStringLiteral("The arguments do not fit the method");
  }
  return check;
}

// The list replaces all the arguments, so it must hold every one, in the signature's order and
// types: Qt D-Bus takes the wire type from each variant.
TRequestCheck ForwardedWith(const QVariantList& arguments) {
  TRequestCheck check;
  check.Verdict = TRequestVerdict::ForwardChanged;
  check.Arguments = arguments;
  return check;
}

TRequestCheck CheckProperty(const QString& member, const QString& signature,
                            const QVariantList& arguments) {
  // Get(interface, name) and Set(interface, name, value) only: the bridge
  // takes the second argument of any property request as the name.
  const bool get = member == QLatin1String("Get") && signature == QLatin1String("ss");
  // The value travels as a variant (v), and its type is not looked at here. GetAll matches neither
  // form and is refused.
  const bool set = member == QLatin1String("Set") && signature == QLatin1String("ssv");
  if (!get && !set) {
    return Refused(kUnknownMethod);
  }
  const Property* property = FindProperty(arguments.at(0).toString(), arguments.at(1).toString());
  // For example, Set of CurrentValue on Value goes on, but Set of CaretOffset on Text is refused.
  if (property == nullptr || (set && !property->Writable)) {
    return Refused(kUnknownProperty);
  }
  return TRequestCheck{};
}

// Checks the numbers of a method known to take the arguments it came with.
TRequestCheck CheckArguments(const QString& member, const QVariantList& arguments,
                             const TRequestFacts& facts) {
  // Branches go by member name alone, which works because each name tested here stands under a
  // single interface in kMethods.
  if (member == QLatin1String("GetChildAtIndex")) {
    // The bridge answers "no child" for a negative index, and hands any
    // other to the object.
    const int index = arguments.at(0).toInt();
    // With 3 children, index 2 goes on as it came and index 3 becomes -1. A negative index is
    // settled without asking for the count.
    if (index >= 0 && index >= facts.ChildCount()) {
      return ForwardedWith({-1});
    }
    return TRequestCheck{};
  }
  if (member == QLatin1String("GetRangeExtents")) {
    const unsigned coordType = arguments.at(2).toUInt();
    if (coordType > 2) {  // screen, window or parent
      return Refused(kInvalidArgs);
    }
    const int count = facts.CharacterCount();
    // An end of -1 means the end of the text, so it is replaced before clamping, which would turn
    // it into 0.
    const int end = arguments.at(1).toInt() == -1 ? count : arguments.at(1).toInt();
    TRequestCheck check;
    check.Verdict = TRequestVerdict::AnswerRangeExtents;
    check.First = std::clamp(arguments.at(0).toInt(), 0, count);
    // The end sent is exclusive and Last is inclusive, hence the 1 taken off. In a text of 10, (2,
    // 5) gives 2 to 4 and (0, -1) gives 0 to 9; (20, 30) gives 10 to 9, which is empty.
    check.Last = std::clamp(end, 0, count) - 1;
    check.CoordType = coordType;
    return check;
  }
  if (member == QLatin1String("GetCharacterAtOffset")) {
    const int offset = arguments.at(0).toInt();
    TRequestCheck check;
    check.Verdict = TRequestVerdict::AnswerCharacter;
    // In a text of 5 characters, offsets 0 to 4 are kept; 5 and -3 both become -1.
    check.First = offset >= 0 && offset < facts.CharacterCount() ? offset : -1;
    return check;
  }
  if (member == QLatin1String("GetBoundedRanges")) {
    TRequestCheck check;
    check.Verdict = TRequestVerdict::AnswerNoRanges;
    return check;
  }
  if (member == QLatin1String("InsertText")) {
    // The bridge cuts or pads the text to the length given before
    // inserting it; what it pads with is whatever was in memory.
    const QString text = FirstCharacters(arguments.at(1).toString(), arguments.at(2).toInt());
    // The length sent on is in UTF-16 units, matching the shortened text, so the bridge has
    // nothing to cut or pad. "abc" with length 1000 goes on with 3; "a𠮷b" with length 2 becomes
    // "a𠮷" with 3.
    return ForwardedWith({arguments.at(0), text, static_cast<int>(text.size())});
  }
  return TRequestCheck{};
}

}  // namespace

TRequestCheck CheckRequest(const QString& interface, const QString& member,
                           const QString& signature, const QVariantList& arguments,
                           const TRequestFacts& facts) {
  // This must come before the prefix test: the properties interface lies outside AT-SPI's names,
  // so that test would forward it unchecked.
  if (interface == kPropertiesInterface) {
    return CheckProperty(member, signature, arguments);
  }
  if (!interface.startsWith(kAtSpi)) {
    return TRequestCheck{};  // introspection and the like: the bridge refuses what it does not know
  }
  const Method* method = FindMethod(interface, member);
  if (method == nullptr) {
    return Refused(kUnknownMethod);
  }
  // Extra arguments are refused as well as missing ones: the whole string has to match.
  if (signature != QLatin1String(method->Signature)) {
    return Refused(kInvalidArgs);
  }
  return CheckArguments(member, arguments, facts);
}

QString FirstCharacters(const QString& text, int count) {
  if (count < 0) {
    return text;
  }
  qsizetype units = 0;
  // Stopping at the end of the text bounds the work by its length, however large count is.
  for (int character = 0; character < count && units < text.size(); ++character) {
    // A surrogate without its partner counts as one character of one unit.
    const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                      text.at(units + 1).isLowSurrogate();
    units += pair ? 2 : 1;
  }
  return text.left(units);
}

}  // namespace vcl
