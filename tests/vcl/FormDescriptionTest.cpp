/*
 * Feeds textual form descriptions to a small form class and to the bare reader, and checks what is
 * built or which error comes out. TTestForm loads its text while it is being constructed, which
 * ties named objects to its fields and handler names to its methods. The good description is used
 * as it stands in one test and with a single edit in each row of the error table. The rows expect
 * line numbers of that text, so text and table have to change together.
 */
#include <gtest/gtest.h>
#include <QTest>

#include <cctype>
#include <string>

#include "support/CaseNames.h"
#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/FormDescription.h"
#include "vcl/FormLoader.h"
#include "vcl/StandardControls.h"
#include "vcl/Timer.h"

namespace {

class TTestForm : public vcl::TForm {
 public:
  // Loading happens in the constructor's body because the fields' nullptr initializers run after
  // the base constructor and before the body. Pointers bound any earlier would be overwritten with
  // nullptr. When the description is faulty the exception leaves from here, and no form comes into
  // being.
  explicit TTestForm(std::string_view description) : vcl::TForm(nullptr) {
    LoadDescription(description, Bindings().BinderFor(*this));
  }
  void FormCreate(vcl::TObject*) {
    // Everything is built and bound before creation is announced.
    createdWithFields = Button1 != nullptr && Timer1 != nullptr;
  }
  void ButtonClick(vcl::TObject*) { ++clicks; }

  vcl::TButton* Button1 = nullptr;
  vcl::TTimer* Timer1 = nullptr;
  // Stays false both when FormCreate is not called and when it is called before the fields are
  // bound, so one check covers both.
  bool createdWithFields = false;
  int clicks = 0;

 private:
  static const vcl::TFormBindings<TTestForm>& Bindings() {
    // Built on the first call and shared by every TTestForm after that. The table and the
    // description must agree in both directions: an object inside the form needs a field here, and
    // a field here needs an object there. Either one alone is an error, as two of the bad cases
    // show.
    static const vcl::TFormBindings<TTestForm> bindings{
        "TTestForm",
        {vcl::BindField("Button1", &TTestForm::Button1),
         vcl::BindField("Timer1", &TTestForm::Timer1)},
        {vcl::BindHandler("FormCreate", &TTestForm::FormCreate),
         vcl::BindHandler("ButtonClick", &TTestForm::ButtonClick)}};
    return bindings;
  }
};

const char* const kGood = R"(# a comment line
object TestForm: TTestForm
  Caption = 'It''s a test'
  Width = 300  # a comment after a value
  ClientHeight = 90
  Font.Style = [fsBold, fsItalic]
  OnCreate = FormCreate
  object Button1: TButton
    Left = -5
    Top = 7
    Caption = 'Go'
    Cancel = True
    OnClick = ButtonClick
  end
  object Timer1: TTimer
    Interval = 250
    Enabled = False
  end
end
)";

TEST(FormDescription, BuildsBindsAndThenCreates) {
  TTestForm form(kGood);
  EXPECT_EQ(form.Name(), "TestForm");
  EXPECT_EQ(form.Caption(), "It's a test");
  EXPECT_EQ(form.Width(), 300);
  EXPECT_EQ(form.ClientHeight(), 90);
  EXPECT_TRUE(form.Font().Style.Bold);
  EXPECT_TRUE(form.Font().Style.Italic);
  EXPECT_FALSE(form.Font().Style.Underline);
  EXPECT_TRUE(form.createdWithFields);
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_EQ(form.Button1->Name(), "Button1");
  EXPECT_EQ(form.Button1->Owner(), &form);
  EXPECT_EQ(form.Button1->Parent(), &form);
  EXPECT_EQ(form.Button1->Left(), -5);
  EXPECT_EQ(form.Button1->Top(), 7);
  EXPECT_EQ(form.Button1->Caption(), "Go");
  EXPECT_TRUE(form.Button1->Cancel());
  EXPECT_EQ(form.Timer1->Interval(), 250);
  EXPECT_FALSE(form.Timer1->Enabled());
  form.Show();
  // The click goes through the real Qt widget, so the count rises only if the name in OnClick was
  // tied to the method.
  QTest::mouseClick(form.Button1->Handle(), Qt::LeftButton);
  EXPECT_EQ(form.clicks, 1);
}

// Only the first occurrence is changed, so from must be long enough to hit the right place:
// "Caption = 'Go'" finds the button's caption, where "Caption" alone would hit the form's. An edit
// that adds or drops no line break leaves all line numbers as they were.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

struct BadCase {
  const char* why;
  std::string description;
  std::vector<std::string> mentions;  // the message must name each of these
  int line;                           // and this line of the description, unless 0
};

// Whether message says "line N" for exactly this N (not line 10 for line 1).
bool NamesLine(const std::string& message, int line) {
  const std::string wanted = "line " + std::to_string(line);
  for (auto at = message.find(wanted); at != std::string::npos; at = message.find(wanted, at + 1)) {
    const auto after = at + wanted.size();
    // The end of the message is tested first, so message[after] is a real character. The cast is
    // needed because isdigit is undefined for negative char values, such as bytes of UTF-8 text.
    if (after == message.size() || !std::isdigit(static_cast<unsigned char>(message[after]))) {
      return true;
    }
  }
  return false;
}

class BadDescriptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadDescriptions, StopWithAMessageThatNamesTheFaultAndItsLine) {
  const BadCase& c = GetParam();
  try {
    TTestForm form(c.description);
    // Reached only if the constructor accepted the faulty text. An exception of another type is
    // not caught below and fails the test as well.
    FAIL() << c.why << ": no error";
  } catch (const vcl::EFormDescriptionError& error) {
    const std::string message = error.what();
    for (const std::string& part : c.mentions) {
      EXPECT_NE(message.find(part), std::string::npos)
          << c.why << ": '" << message << "' does not name '" << part << "'";
    }
    if (c.line != 0) {
      EXPECT_TRUE(NamesLine(message, c.line))
          << c.why << ": '" << message << "' does not name line " << c.line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadDescriptions,
    ::testing::Values(
        BadCase{"unknown class",
                Replace(kGood, "Button1: TButton", "Button1: TFancyButton"),
                {"TTestForm", "Button1", "TFancyButton"},
                8},
        BadCase{"unknown property",
                Replace(kGood, "Left = -5", "Lefft = -5"),
                {"TTestForm", "Button1", "Lefft"},
                9},
        BadCase{"unknown form property",
                Replace(kGood, "Width = 300", "Colour = 3"),
                {"TTestForm", "TestForm", "Colour"},
                4},
        BadCase{"object without a field",
                Replace(kGood, "object Timer1", "object Timer2"),
                {"TTestForm", "Timer2", "no field"},
                15},
        BadCase{"field without an object",
                Replace(kGood,
                        "  object Timer1: TTimer\n    Interval = 250\n    Enabled = False\n  end\n",
                        ""),
                {"TTestForm", "Timer1", "no object"},
                0},
        BadCase{"class that does not fit the field",
                Replace(kGood, "Timer1: TTimer\n    Interval = 250\n    Enabled = False",
                        "Timer1: TLabel"),
                {"TTestForm", "Timer1", "TLabel"},
                15},
        BadCase{"unknown handler",
                Replace(kGood, "OnClick = ButtonClick", "OnClick = ButtonKlick"),
                {"TTestForm", "Button1", "OnClick", "ButtonKlick"},
                13},
        BadCase{"string for a number",
                Replace(kGood, "Top = 7", "Top = '7'"),
                {"Button1", "Top", "number"},
                10},
        BadCase{"number for a string",
                Replace(kGood, "Caption = 'Go'", "Caption = 5"),
                {"Button1", "Caption", "string"},
                11},
        BadCase{"not a boolean",
                Replace(kGood, "Cancel = True", "Cancel = Yes"),
                {"Button1", "Cancel", "True or False"},
                12},
        BadCase{"unknown set member",
                Replace(kGood, "fsItalic", "fsWavy"),
                {"TestForm", "Font.Style", "fsWavy"},
                6},
        BadCase{"number too big",
                Replace(kGood, "Top = 7", "Top = 99999999999"),
                {"Button1", "Top"},
                10},
        BadCase{"duplicate name",
                Replace(kGood, "object Timer1", "object Button1"),
                {"Button1", "twice"},
                15},
        BadCase{"another form's description",
                Replace(kGood, "TestForm: TTestForm", "X: TOther"),
                {"TTestForm", "TOther"},
                0},
        BadCase{"missing end",
                Replace(kGood, "    Enabled = False\n  end", "    Enabled = False"),
                {"TTestForm", "end"},
                0},
        BadCase{"syntax error names its line",
                Replace(kGood, "Top = 7", "Top 7"),
                {"TTestForm", "expected"},
                10},
        BadCase{"unclosed string", Replace(kGood, "'Go'", "'Go"), {"string", "not closed"}, 11}),
    testing_support::NamedByWhy());

// Covers a dotted name, a negative number, a doubled quote, a bare identifier and an empty set.
// The reader takes class names and properties as they come: TX and TY are bound to nothing here.
// The nested object starts on the sixth line, after the opening line and four properties.
TEST(FormDescriptionReader, ReadsNestedObjectsAndEveryKindOfValue) {
  const vcl::TDescribedObject root = vcl::ReadFormDescription(
      "object A: TX\n  P.Q = -12\n  S = 'a''b'\n  I = Name\n  E = []\n"
      "  object B: TY\n  end\nend\n");
  EXPECT_EQ(root.name, "A");
  EXPECT_EQ(root.className, "TX");
  ASSERT_EQ(root.properties.size(), 4u);
  EXPECT_EQ(root.properties[0].name, "P.Q");
  EXPECT_EQ(root.properties[0].value.integer, -12);
  EXPECT_EQ(root.properties[1].value.text, "a'b");
  EXPECT_EQ(root.properties[2].value.kind, vcl::TDescribedValue::Kind::Identifier);
  EXPECT_TRUE(root.properties[3].value.set.empty());
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].line, 6);
}

// One description holds one root object; a second one after its end is an error and is not
// silently ignored.
TEST(FormDescriptionReader, RejectsTextAfterTheEnd) {
  EXPECT_THROW(vcl::ReadFormDescription("object A: TX\nend\nobject B: TY\nend\n"),
               vcl::EFormDescriptionError);
}

}  // namespace
