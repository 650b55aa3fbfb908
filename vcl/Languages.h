#pragma once
// Decides which catalogues hold the user's language, from the locale
// variables as gettext reads them (no Qt): Qt's own reading differs, taking
// LANGUAGE even in the "C" locale, where gettext and every other program on
// the desktop speak English.

#include <string>
#include <vector>

namespace vcl {

struct LocaleVariables {
  std::string language;    // LANGUAGE: a priority list, "de:fr"
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

// The catalogue names to look in, the most wanted first ("de_AT", "de",
// "fr"): LANGUAGE's entries when the messages locale (LC_ALL, else
// LC_MESSAGES, else LANG) is not "C" or "POSIX", else that locale; each
// entry without its codeset and modifier, then its language alone. English
// ends the list, since the program's own words are English.
std::vector<std::string> CatalogueLanguages(const LocaleVariables& variables);

// The variables as this process has them.
LocaleVariables LocaleVariablesFromEnvironment();

}  // namespace vcl
