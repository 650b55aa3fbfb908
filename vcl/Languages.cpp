/*
 * Works out an ordered list of catalogue names without repeats from four locale strings; reading
 * the environment is kept apart, so the choice depends only on its argument.
 */
#include "vcl/Languages.h"

#include <algorithm>

#include "vcl/PlainText.h"

namespace vcl {

namespace {

bool IsCLocale(const std::string& locale) {
  return locale == "C" || locale == "POSIX";
}

}  // namespace

std::vector<std::string> CatalogueLanguages(const LocaleVariables& variables) {
  std::string locale = variables.lcAll;
  if (locale.empty()) {
    locale = variables.lcMessages;
  }
  if (locale.empty()) {
    locale = variables.lang;
  }
  // gettext ignores LANGUAGE in the C locale ("C.UTF-8" is not that).
  if (locale.empty() || IsCLocale(locale)) {
    return {};
  }
  const std::vector<std::string> entries = variables.language.empty()
                                               ? std::vector<std::string>{locale}
                                               : Split(variables.language, ':');
  std::vector<std::string> languages;
  const auto add = [&languages](const std::string& name) {
    // The first mention keeps its place: "de_AT:de" gives "de_AT", "de".
    if (!name.empty() && std::find(languages.begin(), languages.end(), name) == languages.end()) {
      languages.push_back(name);
    }
  };
  for (const std::string& entry : entries) {
    // "de_AT.UTF-8@euro" becomes "de_AT", then "de" below; without either mark, npos keeps the
    // whole entry.
    const std::string name = entry.substr(0, entry.find_first_of(".@"));
    const std::string language = name.substr(0, name.find('_'));
    if (language == "en") {
      // Entries after English are dropped: "de:en:fr" gives only "de".
      break;
    }
    // The codeset is gone by now, so "C.UTF-8", which passed the check above, is skipped here.
    if (IsCLocale(name)) {
      continue;
    }
    add(name);
    add(language);
  }
  return languages;
}

LocaleVariables LocaleVariablesFromEnvironment() {
  return {Environment("LANGUAGE"), Environment("LC_ALL"), Environment("LC_MESSAGES"),
          Environment("LANG")};
}

}  // namespace vcl
