// The layer's checked accessible interfaces, asked as an AT-SPI request
// reaches them: through Qt's accessibility interfaces.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QScrollArea>

#include <climits>
#include <memory>

#include "vcl/Form.h"
#include "vcl/StandardControls.h"
#include "vcl/accessible/AtSpiGuard.h"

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

}  // namespace
