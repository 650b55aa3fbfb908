/*
 * Checks how the locale variables turn into the ordered list of translation catalogues to try. The
 * first one set of LC_ALL, LC_MESSAGES and LANG names the locale; LANGUAGE replaces it as the
 * list, unless that locale is C or POSIX. Each table row goes through one test that compares the
 * whole list, so order and repeats matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "vcl/Languages.h"

namespace {

struct Case {
  const char* why;
  // An empty string stands for a variable that is not set.
  vcl::LocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  // Empty means the program's own English, with no catalogue.
  std::vector<std::string> expected;
};

class CatalogueLanguagesTest : public ::testing::TestWithParam<Case> {};

// Each entry gives its name without codeset or modifier, then its bare language, unless already
// listed: "de::de_DE:de" gives de, skips the empty entry, adds de_DE and drops the repeats. An
// English entry ends the list, as nothing after it could be needed.
TEST_P(CatalogueLanguagesTest, AsGettextReadsTheLocale) {
  EXPECT_EQ(vcl::CatalogueLanguages(GetParam().variables), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLanguagesTest,
    ::testing::Values(
        Case{"nothing set is the C locale: English", {"", "", "", ""}, {}},
        Case{"LANG alone, codeset dropped, then its language",
             {"", "", "", "de_DE.UTF-8"},
             {"de_DE", "de"}},
        Case{"LC_MESSAGES before LANG", {"", "", "pl_PL.UTF-8", "de_DE.UTF-8"}, {"pl_PL", "pl"}},
        Case{"LC_ALL before LC_MESSAGES and LANG",
             {"", "ru_RU.UTF-8", "pl_PL.UTF-8", "de_DE.UTF-8"},
             {"ru_RU", "ru"}},
        Case{"LANGUAGE before the locale, in its order",
             {"fr:de", "", "", "it_IT.UTF-8"},
             {"fr", "de"}},
        Case{"LANGUAGE with C_UTF_8, which is not the C locale", {"de", "", "", "C.UTF-8"}, {"de"}},
        Case{"LANGUAGE ignored in the C locale", {"de", "", "", "C"}, {}},
        Case{"LANGUAGE ignored in the POSIX locale", {"de", "POSIX", "", "de_DE.UTF-8"}, {}},
        Case{"a region keeps its own catalogue before its language's",
             {"pt_BR:zh_CN", "", "", "C.UTF-8"},
             {"pt_BR", "pt", "zh_CN", "zh"}},
        Case{"a modifier is dropped", {"", "", "", "de_DE.UTF-8@euro"}, {"de_DE", "de"}},
        Case{"English ends the list", {"en_GB:de", "", "", "de_DE.UTF-8"}, {}},
        Case{"English after a language ends it there", {"ja:en:de", "", "", "ja_JP.UTF-8"}, {"ja"}},
        Case{"English locale without LANGUAGE", {"", "", "", "en_US.UTF-8"}, {}},
        Case{"empty entries and repeats are skipped",
             {"de::de_DE:de", "", "", "C.UTF-8"},
             {"de", "de_DE"}}),
    testing_support::NamedByWhy());

}  // namespace
