// The layer's checked accessible interfaces, asked as an AT-SPI request
// reaches them: through Qt's accessibility interfaces.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QScrollArea>

#include <climits>
#include <memory>
#include <vector>

#include "vcl/Form.h"
#include "vcl/StandardControls.h"
#include "vcl/accessible/AtSpiGuard.h"
#include "vcl/accessible/AtSpiRequestCheck.h"

namespace {

QAccessibleInterface* Face(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

class AccessibilityGuard : public ::testing::Test {
 protected:
  AccessibilityGuard()
      : form_(std::make_unique<vcl::TForm>(nullptr)), edit_(new vcl::TEdit(form_.get())) {
    form_->SetClientHeight(60);
    edit_->SetParent(form_.get());
    edit_->SetTop(200);  // below the fold: the rows scroll
    edit_->SetText("Lap 12");
    form_->Show();
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TEdit* edit_;
};

TEST_F(AccessibilityGuard, ScrollAreaHandsOutNoChildPastItsLast) {
  // Qt's own scroll-area interface crashed here for any index past the end.
  QAccessibleInterface* area = Face(form_->Handle()->findChild<QScrollArea*>());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->role(), QAccessible::Client);
  const int count = area->childCount();
  ASSERT_EQ(count, 2) << "the viewport and the vertical scroll bar";
  for (int index = 0; index < count; ++index) {
    ASSERT_NE(area->child(index), nullptr);
    EXPECT_EQ(area->indexOfChild(area->child(index)), index);
  }
  for (const int index : {count, count + 1, INT_MAX, -1, INT_MIN}) {
    EXPECT_EQ(area->child(index), nullptr) << index;
  }
  EXPECT_EQ(area->indexOfChild(Face(edit_->Handle())), -1) << "not a part of the area itself";
}

TEST_F(AccessibilityGuard, RangeExtentsMeasureTheRangesEnds) {
  QAccessibleInterface* edit = Face(edit_->Handle());
  QAccessibleTextInterface* text = edit->textInterface();
  const QRect box = text->characterRect(1) | text->characterRect(4);
  EXPECT_EQ(vcl::RangeExtents(edit, 1, 4, 0), box) << "screen coordinates";
  EXPECT_EQ(vcl::RangeExtents(edit, 1, 4, 1),
            box.translated(-Face(form_->Handle())->rect().topLeft()))
      << "relative to the window";
  EXPECT_EQ(vcl::RangeExtents(edit, 1, 4, 2), box.translated(-edit->parent()->rect().topLeft()))
      << "relative to the parent";
  EXPECT_EQ(vcl::RangeExtents(edit, 4, 3, 0), QRect(-1, -1, 0, 0)) << "an empty range";
  EXPECT_EQ(vcl::RangeExtents(Face(form_->Handle()), 0, 2, 0), QRect(-1, -1, 0, 0))
      << "an object without text";
}

// What the guard answers to GetCharacterAtOffset, as a request reaches it:
// checked against the text, then answered.
int CharacterAnswered(QAccessibleInterface* object, int offset) {
  const vcl::TRequestFacts facts{[object] { return object->childCount(); },
                                 [object] { return object->textInterface()->characterCount(); }};
  const vcl::TRequestCheck check =
      vcl::CheckRequest("org.a11y.atspi.Text", "GetCharacterAtOffset", "i", {offset}, facts);
  EXPECT_EQ(check.Verdict, vcl::TRequestVerdict::AnswerCharacter) << "offset " << offset;
  return vcl::CharacterAt(object, check.First);
}

TEST_F(AccessibilityGuard, EachCharacterOfANameIsAnsweredAsItsCodePoint) {
  // Qt 6.4's bridge answers the first byte of a character's UTF-8; the
  // guard answers the character, from the first to the last, and 0 outside
  // the name. Emoji and rarer ideographs take two UTF-16 units each; a
  // combining accent is a character of its own.
  const QString names[] = {
      "Lap 12",
      QString::fromUtf8("\U0001F3C3 Run \U0001F3C3 5k \U00020BB7"),
      QString::fromUtf8("e\u0301te\u0301 \u91CE"),
  };
  QAccessibleInterface* edit = Face(edit_->Handle());
  for (const QString& name : names) {
    edit_->SetText(name.toStdString());
    const QList<uint> characters = name.toUcs4();
    const int count = static_cast<int>(characters.size());
    ASSERT_EQ(edit->textInterface()->characterCount(), count) << name.toStdString();
    std::vector<int> expected = {0, 0, 0};
    std::vector<int> answered;
    for (const int offset : {INT_MIN, -2, -1}) {
      answered.push_back(CharacterAnswered(edit, offset));
    }
    for (int offset = 0; offset < count; ++offset) {
      expected.push_back(static_cast<int>(characters[offset]));
      answered.push_back(CharacterAnswered(edit, offset));
    }
    for (const int offset : {count, count + 1, INT_MAX}) {
      expected.push_back(0);
      answered.push_back(CharacterAnswered(edit, offset));
    }
    EXPECT_EQ(answered, expected) << name.toStdString() << ": offsets INT_MIN, -2, -1, then 0 to "
                                  << count + 1 << ", then INT_MAX";
  }
  EXPECT_EQ(vcl::CharacterAt(Face(form_->Handle()), 0), 0) << "an object without text";
}

}  // namespace
