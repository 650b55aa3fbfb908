// Both windows built in the user's language: the program's own names in it,
// each row's controls still told apart, and the texts the form descriptions
// fix (captions, titles, the About window's lines) as written.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <memory>
#include <string>
#include <vector>

#include "forms/AboutForm.h"
#include "forms/MainForm.h"
#include "support/CaseNames.h"
#include "support/FakeClock.h"
#include "support/QtPrinters.h"
#include "vcl/StandardControls.h"
#include "vcl/Translation.h"

namespace {

// One language to build the windows in, with the accessible names expected there. The names are
// UTF-8 string literals, so the test decodes them with fromUtf8 before comparing.
struct Case {
  const char* why;
  // Handed to UseTranslations as it stands; each case lists the full locale first, then the bare
  // language, such as "de_DE", "de".
  std::vector<std::string> languages;
  // Row 11's three names, and the "?" button's.
  const char* name;
  const char* reset;
  const char* run;
  const char* help;
};

// A control without an accessible interface yields an empty string, so it fails the checks on its
// name instead of dereferencing null.
QString Accessible(vcl::TControl* control, QAccessible::Text what) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control->Handle());
  return face != nullptr ? face->text(what) : QString();
}

// Each case gets a fixture of its own, so the main window is built afresh for every language.
class LanguageTest : public ::testing::TestWithParam<Case> {
 protected:
  // The languages are set before the form exists, because its controls must already carry the
  // translated names once it is built.
  LanguageTest() {
    vcl::UseTranslations(GetParam().languages, VANTREL_TRANSLATIONS);
    form_ = std::make_unique<forms::TForm1>(nullptr);
    form_->Show();
  }
  // The form goes first, so no window is alive while the translations are switched back for the
  // next test.
  ~LanguageTest() override {
    form_.reset();
    vcl::UseTranslations({}, "");
  }

  // Declared before form_, so it is constructed first and destroyed last, and the form lives
  // wholly within its lifetime.
  testing_support::FakeClock clock_;
  std::unique_ptr<forms::TForm1> form_;
};

TEST_P(LanguageTest, NamesAreInTheLanguageAndTheFixedTextsAsWritten) {
  const Case& c = GetParam();
  QSet<QString> names;
  for (int i = 0; i < forms::TForm1::RowCount; ++i) {
    counting::TRowController& row = *form_->Rows->Items(i);
    // The casts give the list one element type, which a braced list in a range-for needs.
    for (vcl::TControl* control :
         {static_cast<vcl::TControl*>(row.NameEdit), static_cast<vcl::TControl*>(row.ResetButton),
          static_cast<vcl::TControl*>(row.RunBox)}) {
      const QString name = Accessible(control, QAccessible::Name);
      EXPECT_FALSE(name.isEmpty()) << "row " << i + 1;
      // Rows are numbered from 1 for the user. Containing the number is not enough alone: "Row 11
      // name" would also pass for row 1, and the count of distinct names below catches that.
      EXPECT_TRUE(name.contains(QString::number(i + 1))) << name.toStdString();
      names.insert(name);
    }
    EXPECT_EQ(row.ResetButton->Caption(), "R");
  }
  // The set drops duplicates, so eleven rows of three controls must leave 33 names.
  EXPECT_EQ(names.size(), 3 * forms::TForm1::RowCount) << "two controls share a name";
  // Index 10 is the row the user knows as 11, the number written into every case's expected names.
  counting::TRowController& last = *form_->Rows->Items(forms::TForm1::RowCount - 1);
  EXPECT_EQ(Accessible(last.NameEdit, QAccessible::Name), QString::fromUtf8(c.name));
  EXPECT_EQ(Accessible(last.ResetButton, QAccessible::Name), QString::fromUtf8(c.reset));
  EXPECT_EQ(Accessible(last.RunBox, QAccessible::Name), QString::fromUtf8(c.run));
  EXPECT_EQ(Accessible(form_->AboutBitBtn, QAccessible::Name), QString::fromUtf8(c.help));
  EXPECT_EQ(form_->Handle()->windowTitle(), "Vantrel");
  EXPECT_EQ(qobject_cast<QPushButton*>(form_->AboutBitBtn->Handle())->text(), "?");

  // Built while the case's languages are still in force, so its fixed texts are tested against
  // translation too.
  forms::TAboutForm about(nullptr);
  EXPECT_EQ(about.Handle()->windowTitle(), "About Vantrel");
  EXPECT_EQ(about.Label1->Caption(), "Vantrel 2.0 beta 1");
  EXPECT_EQ(about.Label2->Caption(), "Orbisk");
  EXPECT_EQ(about.Button1->Caption(), "OK");
}

// The Japanese case covers the fallback: with no catalogue for either entry, the names stay
// English.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageTest,
                         ::testing::Values(Case{"German",
                                                {"de_DE", "de"},
                                                "Name für Zeile 11",
                                                "Zeile 11 zurücksetzen",
                                                "Zeile 11 starten",
                                                "Über Vantrel"},
                                           Case{"Russian",
                                                {"ru_RU", "ru"},
                                                "Название строки 11",
                                                "Сбросить строку 11",
                                                "Запустить строку 11",
                                                "О программе Vantrel"},
                                           Case{"Simplified Chinese",
                                                {"zh_CN", "zh"},
                                                "第 11 行名称",
                                                "重置第 11 行",
                                                "运行第 11 行",
                                                "关于 Vantrel"},
                                           Case{"Japanese, which has no catalogue, is English",
                                                {"ja_JP", "ja"},
                                                "Row 11 name",
                                                "Reset row 11",
                                                "Run row 11",
                                                "About Vantrel"}),
                         testing_support::NamedByWhy());

}  // namespace
