// The translation path on its own: catalogues chosen by language, English
// where a language or a text has none, and placeholders filled. The real
// catalogues are those the build made (VANTREL_TRANSLATIONS); the fixture
// folder (VANTREL_TRANSLATION_FIXTURES) holds a German catalogue with gaps
// beside the real French one.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "vcl/Translation.h"

namespace {

// Both folders are fixed when the test is compiled, through macros the build has to define.
const std::string RealCatalogues = VANTREL_TRANSLATIONS;
const std::string Fixtures = VANTREL_TRANSLATION_FIXTURES;

// The languages chosen by UseTranslations outlast the test that chose them. The reset sits in the
// destructor so that it also runs when a failed ASSERT leaves the test body early.
class TranslationTest : public ::testing::Test {
 protected:
  // The other tests read English.
  ~TranslationTest() override { vcl::UseTranslations({}, ""); }
};

// The expected texts are complete sentences with the number already in place, so a row checks the
// catalogue's wording and the place of its placeholder together.
struct LanguageCase {
  const char* why;
  std::vector<std::string> languages;
  const char* name;   // "Row %1 name" for row 11
  const char* reset;  // "Reset row %1" for row 11
};

class TranslationLanguageTest : public ::testing::TestWithParam<LanguageCase> {
 protected:
  // This fixture derives from TestWithParam and not from TranslationTest, so it needs its own
  // reset to English.
  ~TranslationLanguageTest() override { vcl::UseTranslations({}, ""); }
};

TEST_P(TranslationLanguageTest, RowElevenIsNamedAsTheLanguageNamesIt) {
  vcl::UseTranslations(GetParam().languages, RealCatalogues);
  // Translate comes first because the English text with its %1 still in it is the key; once
  // filled, "Row 11 name" would be looked up and not found.
  EXPECT_EQ(vcl::Fill(vcl::Translate("Row", "Row %1 name"), {"11"}), GetParam().name);
  EXPECT_EQ(vcl::Fill(vcl::Translate("Row", "Reset row %1"), {"11"}), GetParam().reset);
}

// Languages are listed in order of preference. With {"ja", "fr"} the build has no Japanese
// catalogue, so French answers; with {"ja"} alone the source text comes back and Fill turns "Row
// %1 name" into "Row 11 name".
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationLanguageTest,
    ::testing::Values(
        LanguageCase{"German", {"de_DE", "de"}, "Name für Zeile 11", "Zeile 11 zurücksetzen"},
        LanguageCase{"Russian", {"ru"}, "Название строки 11", "Сбросить строку 11"},
        LanguageCase{"Chinese, the number inside", {"zh_CN", "zh"}, "第 11 行名称", "重置第 11 行"},
        LanguageCase{"Brazilian Portuguese", {"pt_BR", "pt"}, "Nome da linha 11", "Zerar linha 11"},
        LanguageCase{"a language without a catalogue, then French",
                     {"ja", "fr"},
                     "Nom de la ligne 11",
                     "Remettre à zéro la ligne 11"},
        LanguageCase{
            "a language without a catalogue is English", {"ja"}, "Row 11 name", "Reset row 11"},
        LanguageCase{"no language is English", {}, "Row 11 name", "Reset row 11"}),
    testing_support::NamedByWhy());

TEST_F(TranslationTest, EveryLanguageOfTheBuildLoads) {
  for (const std::string language : {"de", "es", "fr", "it", "pl", "pt_BR", "ru", "zh_CN"}) {
    // One language at a time, so that no second catalogue can cover for one that fails to load.
    // The returned list names the languages in use.
    EXPECT_EQ(vcl::UseTranslations({language}, RealCatalogues), std::vector<std::string>{language});
    // A missing translation comes back as the source text, so any difference from it shows that
    // the catalogue answered.
    EXPECT_NE(vcl::Translate("Row", "Run row %1"), "Run row %1") << language;
  }
}

TEST_F(TranslationTest, TextsACatalogueLacksComeFromTheNextLanguageThenEnglish) {
  // The fixture's German has "Row %1 name" only; its "Reset row %1" is
  // empty and its "Run row %1" unfinished.
  EXPECT_EQ(vcl::UseTranslations({"de", "fr"}, Fixtures), (std::vector<std::string>{"de", "fr"}));
  EXPECT_EQ(vcl::Translate("Row", "Row %1 name"), "Name für Zeile %1");
  // The choice is made for each text, not once for the whole catalogue: German is loaded and first
  // in the list, yet its empty entry is passed over for the French one.
  EXPECT_EQ(vcl::Translate("Row", "Reset row %1"), "Remettre à zéro la ligne %1");
  EXPECT_EQ(vcl::Translate("Row", "Run row %1"), "Démarrer la ligne %1");
  vcl::UseTranslations({"de"}, Fixtures);
  // With French gone, the same two gaps end at the English source. An empty entry must never reach
  // the user as an empty label.
  EXPECT_EQ(vcl::Translate("Row", "Reset row %1"), "Reset row %1");
  EXPECT_EQ(vcl::Translate("Row", "Run row %1"), "Run row %1");
  EXPECT_EQ(vcl::Translate("Row", "a text no catalogue has"), "a text no catalogue has");
}

TEST_F(TranslationTest, ABrokenCatalogueLeavesEnglish) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // The real German catalogue is the raw material for the damaged ones, so the truncated cases
  // start with genuine bytes.
  QFile real(QString::fromStdString(RealCatalogues) + "/vantrel_de.qm");
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  const QByteArray catalogue = real.readAll();
  const struct {
    const char* why;
    QByteArray bytes;
  } broken[] = {
      {"not a catalogue", QByteArray("Name für Zeile %1\n")},
      {"empty", QByteArray()},
      {"cut short", catalogue.left(catalogue.size() / 2)},
      {"its header alone", catalogue.left(16)},
  };
  for (const auto& [why, bytes] : broken) {
    QFile file(folder.filePath("vantrel_de.qm"));
    // All cases reuse one file name, the one looked up for "de". Truncate keeps the tail of a
    // longer earlier case out of a shorter one.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Closing writes out the buffered bytes, which must be on disk before UseTranslations reads
    // the file.
    file.close();
    vcl::UseTranslations({"de"}, folder.path().toStdString());
    for (const char* source : {"Row %1 name", "Reset row %1", "Run row %1"}) {
      const std::string text = vcl::Translate("Row", source);
      // Either the English source or the correct German is accepted, since part of a catalogue may
      // still be readable. What fails is anything else, such as an empty or garbled text.
      EXPECT_TRUE(text == source || text == "Name für Zeile %1" ||
                  text == "Zeile %1 zurücksetzen" || text == "Zeile %1 starten")
          << why << ": " << text;
    }
  }
}

TEST_F(TranslationTest, QtsOwnTextsFollowTheLanguage) {
  // The check box's action a screen reader offers, as Qt's accessible
  // interfaces name it in the user's language.
  const auto toggle = [] {
    // Looked up afresh at each call, so the lambda reports whichever Qt translators are installed
    // at that moment.
    return QCoreApplication::translate("QAccessibleActionInterface", "Toggle");
  };
  vcl::UseTranslations({"de_DE", "de"}, RealCatalogues);
  // InstallQtTranslations takes no languages of its own, so it has to follow each UseTranslations
  // for Qt's texts to change too.
  vcl::InstallQtTranslations();
  EXPECT_EQ(toggle(), "Umschalten");
  vcl::UseTranslations({"ru"}, RealCatalogues);
  vcl::InstallQtTranslations();
  EXPECT_EQ(toggle(), QString::fromUtf8("Сменить"));
  // Each set of catalogues on its own, as gettext's domains are: Qt has a
  // Japanese one where the program has none.
  vcl::UseTranslations({"ja", "de"}, RealCatalogues);
  vcl::InstallQtTranslations();
  EXPECT_EQ(toggle(), QString::fromUtf8("反転"));
  // The fixture's destructor calls UseTranslations alone, so this pair of calls is what puts Qt's
  // own texts back to English for later tests.
  vcl::UseTranslations({}, "");
  vcl::InstallQtTranslations();
  EXPECT_EQ(toggle(), "Toggle");
}

struct FillCase {
  const char* why;
  const char* text;
  std::vector<std::string> arguments;
  const char* expected;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, PlaceholdersAreReplacedOnce) {
  const FillCase& c = GetParam();
  std::string filled;
  // Fill is given a braced list, whose length is fixed at compile time, so each number of
  // arguments needs its own call. The last branch passes exactly two: a row with a third argument
  // would need another case.
  switch (c.arguments.size()) {
    case 0:
      filled = vcl::Fill(c.text, {});
      break;
    case 1:
      filled = vcl::Fill(c.text, {c.arguments[0]});
      break;
    default:
      filled = vcl::Fill(c.text, {c.arguments[0], c.arguments[1]});
  }
  EXPECT_EQ(filled, c.expected);
}

// Inserted text is not scanned again: "%1 and %2" with "%2" and "b" gives "%2 and b", where
// replacing one placeholder after the other over the whole text would give "b and b".
INSTANTIATE_TEST_SUITE_P(
    Cases, FillTest,
    ::testing::Values(FillCase{"one placeholder", "Row %1 name", {"11"}, "Row 11 name"},
                      FillCase{"the order a language puts them in",
                               "%2 then %1",
                               {"first", "second"},
                               "second then first"},
                      FillCase{"an argument holding a placeholder stays as it is",
                               "%1 and %2",
                               {"%2", "b"},
                               "%2 and b"},
                      FillCase{"a placeholder without its argument stays", "%1 %2", {"a"}, "a %2"},
                      FillCase{"a lone percent sign stays", "100% of %1", {"x"}, "100% of x"},
                      FillCase{"a percent sign at the end stays", "%1%", {"9"}, "9%"},
                      FillCase{"no arguments", "Run row %1", {}, "Run row %1"}),
    testing_support::NamedByWhy());

struct FolderCase {
  const char* why;
  const char* program;
  const char* folder;
};

class TranslationsFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(TranslationsFolderTest, IsBesideTheFolderAboveTheProgramsOwn) {
  EXPECT_EQ(vcl::TranslationsFolderOf(GetParam().program), GetParam().folder);
}

// Two steps up, then down into share: /usr/bin/vantrel gives /usr/bin, then /usr, then
// /usr/share/vantrel/translations. A program directly in the root has no folder above its own, so
// the root serves again, and the result must still begin with a single slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationsFolderTest,
    ::testing::Values(FolderCase{"installed", "/usr/bin/vantrel",
                                 "/usr/share/vantrel/translations"},
                      FolderCase{"the build tree", "/home/a/build/app/vantrel",
                                 "/home/a/build/share/vantrel/translations"},
                      FolderCase{"one folder deep", "/bin/vantrel", "/share/vantrel/translations"},
                      FolderCase{"at the root", "/vantrel", "/share/vantrel/translations"}),
    testing_support::NamedByWhy());

}  // namespace
