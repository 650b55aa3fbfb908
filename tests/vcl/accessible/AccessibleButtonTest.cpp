// The layer's buttons and check boxes answer screen readers as Qt's own
// widgets do, and describe themselves with whatever their description source
// says at the moment they are asked.

#include <gtest/gtest.h>
#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>

#include "vcl/Exception.h"
#include "vcl/Form.h"
#include "vcl/StandardControls.h"

namespace {

// Qt keeps the interface in its own cache, so callers must not delete it. The result can be null,
// which the comparison below rules out before using it.
QAccessibleInterface* Face(QWidget* widget) {
  return QAccessible::queryAccessibleInterface(widget);
}

// One setting of a button or check box, made on the layer's control and on a
// plain Qt widget alike.
struct ButtonCase {
  // Rows are filled in by position and may stop at the last value that differs from its default.
  // The caption reaches only the plain widget when checkBox is set, so check box rows leave it
  // empty; checked has no effect on a button, nor shortCut on a check box.
  const char* what;
  bool checkBox;
  const char* caption;
  bool checked = false;
  bool enabled = true;
  const char* shortCut = "";
  const char* accessibleName = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// ButtonCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ButtonCase& buttonCase, std::ostream* out) {
  *out << buttonCase.what;
}

class ButtonsAsQtHasThem : public ::testing::TestWithParam<ButtonCase> {
 protected:
  // plainParent_ is taken from form_, and members are initialized in the order they are declared,
  // so form_ has to stay first. The plain widget becomes a child of the same window, and Qt
  // deletes it along with that parent.
  ButtonsAsQtHasThem()
      : form_(std::make_unique<vcl::TForm>(nullptr)), plainParent_(form_->Handle()) {
    form_->Show();
  }

  std::unique_ptr<vcl::TForm> form_;
  QWidget* plainParent_;
};

TEST_P(ButtonsAsQtHasThem, RoleStatesNameActionsAndKeysAreQtsOwn) {
  const ButtonCase& c = GetParam();
  vcl::TWinControl* control = nullptr;
  QAbstractButton* plain = nullptr;
  if (c.checkBox) {
    auto* box = new vcl::TCheckBox(form_.get());
    box->SetParent(form_.get());
    box->SetChecked(c.checked);
    control = box;
    auto* plainBox = new QCheckBox(QString::fromUtf8(c.caption), plainParent_);
    plainBox->setChecked(c.checked);
    plain = plainBox;
  } else {
    auto* button = new vcl::TButton(form_.get());
    button->SetParent(form_.get());
    button->SetCaption(c.caption);
    button->SetShortCut(c.shortCut);
    control = button;
    auto* plainButton = new QPushButton(QString::fromUtf8(c.caption), plainParent_);
    if (*c.shortCut != '\0') {  // else the caption's mnemonic, as on ours
      // Setting an empty key sequence would wipe out the shortcut that Qt derives from the
      // caption, such as Alt+O for "&OK".
      plainButton->setShortcut(QKeySequence(QString::fromUtf8(c.shortCut)));
    }
    plain = plainButton;
  }
  control->SetEnabled(c.enabled);
  plain->setEnabled(c.enabled);
  // With the focus policy copied over, the focusable state below compares what the two interfaces
  // report, not how the two widgets happen to be set up.
  plain->setFocusPolicy(control->Handle()->focusPolicy());
  // A child added to a window that is already showing stays hidden until it is shown itself.
  plain->show();
  if (*c.accessibleName != '\0') {
    control->SetAccessibleName(c.accessibleName);
    plain->setAccessibleName(QString::fromUtf8(c.accessibleName));
  }

  QAccessibleInterface* ours = Face(control->Handle());
  QAccessibleInterface* qts = Face(plain);
  ASSERT_NE(ours, nullptr);
  ASSERT_NE(qts, nullptr);
  EXPECT_EQ(ours->role(), qts->role());
  for (const QAccessible::Text text : {QAccessible::Name, QAccessible::Accelerator}) {
    EXPECT_EQ(ours->text(text), qts->text(text)) << "text " << text;
  }
  // Only the states listed here are compared; a difference in any other, such as focused, goes
  // unnoticed.
  const QAccessible::State a = ours->state();
  const QAccessible::State b = qts->state();
  EXPECT_EQ(a.checkable, b.checkable);
  EXPECT_EQ(a.checked, b.checked);
  EXPECT_EQ(a.disabled, b.disabled);
  EXPECT_EQ(a.focusable, b.focusable);
  EXPECT_EQ(a.pressed, b.pressed);
  EXPECT_EQ(a.defaultButton, b.defaultButton);
  // Every action Qt offers, with its keys; a check box may also be pressed.
  QAccessibleActionInterface* ourActions = ours->actionInterface();
  QAccessibleActionInterface* qtActions = qts->actionInterface();
  ASSERT_NE(ourActions, nullptr);
  ASSERT_NE(qtActions, nullptr);
  // The loop follows Qt's list, so an extra action on our side passes, but one that is missing or
  // has other keys fails.
  for (const QString& action : qtActions->actionNames()) {
    EXPECT_TRUE(ourActions->actionNames().contains(action))
        << action.toStdString() << " missing from "
        << ourActions->actionNames().join(", ").toStdString();
    EXPECT_EQ(ourActions->keyBindingsForAction(action), qtActions->keyBindingsForAction(action))
        << action.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ButtonsAsQtHasThem,
    ::testing::Values(
        ButtonCase{"button", false, "R"}, ButtonCase{"button with mnemonic", false, "&OK"},
        ButtonCase{"button with shortcut", false, "?", false, true, "F1"},
        ButtonCase{"named button", false, "R", false, true, "", "Reset row 1"},
        ButtonCase{"disabled button", false, "R", false, false}, ButtonCase{"check box", true, ""},
        ButtonCase{"checked check box", true, "", true},
        ButtonCase{"named disabled check box", true, "", true, false, "", "Run row 1"}),
    [](const ::testing::TestParamInfo<ButtonCase>& param) {
      std::string name;
      // Test names may hold only letters, digits and underscores, so "button with mnemonic"
      // becomes button_with_mnemonic. Two rows must not end up with the same name, since
      // GoogleTest requires them to be unique.
      for (const char c : std::string(param.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

// The source is a function that reads value by reference, so a changed value shows up at the next
// request without the control being told. Qt's own stored description stays empty, as writing it
// would send a change event to assistive technology each time.
TEST(DescriptionOnRequest, IsAskedEachTimeAndAnnouncedNever) {
  vcl::TForm form(nullptr);
  auto* button = new vcl::TButton(&form);
  button->SetParent(&form);
  auto* box = new vcl::TCheckBox(&form);
  box->SetParent(&form);
  form.Show();
  std::string value = "00:00:00";
  int asked = 0;
  // The casts give the braced list a single element type; a TButton* and a TCheckBox* together
  // would not compile.
  for (vcl::TControl* control :
       {static_cast<vcl::TControl*>(button), static_cast<vcl::TControl*>(box)}) {
    control->SetAccessibleDescriptionSource([&] {
      ++asked;
      return value;
    });
  }
  QAccessibleInterface* faces[] = {Face(button->Handle()), Face(box->Handle())};
  for (const char* now : {"00:00:01", "00:00:02", "23:59:59"}) {
    value = now;
    for (QAccessibleInterface* face : faces) {
      EXPECT_EQ(face->text(QAccessible::Description), now);
    }
  }
  // Three values read through two interfaces make six calls, so setting a source does not call it,
  // and each read calls it just once. The check has to come before the last read below, which asks
  // again.
  EXPECT_EQ(asked, 6);
  // Nothing is written where Qt keeps a description.
  EXPECT_TRUE(button->Handle()->accessibleDescription().isEmpty());
  EXPECT_TRUE(box->Handle()->accessibleDescription().isEmpty());
  // An empty answer leaves the stored description to be read.
  value.clear();
  // The source is still attached but now returns an empty string, and the stored text is read in
  // its place.
  button->SetAccessibleDescription("stored");
  EXPECT_EQ(faces[0]->text(QAccessible::Description), "stored");
}

// The refusal comes from the setter itself, before the control has a parent or is shown, so a
// misplaced source is noticed at once.
TEST(DescriptionOnRequest, OnlyButtonsAndCheckBoxesTakeOne) {
  vcl::TForm form(nullptr);
  auto* label = new vcl::TLabel(&form);
  auto* edit = new vcl::TEdit(&form);
  EXPECT_THROW(label->SetAccessibleDescriptionSource([] { return std::string("x"); }),
               vcl::Exception);
  EXPECT_THROW(edit->SetAccessibleDescriptionSource([] { return std::string("x"); }),
               vcl::Exception);
}

}  // namespace
