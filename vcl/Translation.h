#pragma once
// The program's own words in the user's language: every text the program
// shows or names a control with, and every message for the user, is written
// in English and looked up here by its context and English source. Its
// catalogues are Qt Linguist's (translations/vantrel_XX.ts, built into .qm
// files and installed under share/vantrel/translations beside the program's
// folder); lupdate finds the texts by the calls to Translate. What a form
// description fixes is not looked up: it stays as written in every
// language.
//
// A language without a catalogue, a catalogue that does not load, or a text
// a catalogue leaves empty gives the next language the user asked for, and
// English after the last: never an empty text.

#include <initializer_list>
#include <string>
#include <vector>

namespace vcl {

// The text for source (English, UTF-8) in context, in the user's language.
// The catalogues are loaded at the first call, for the languages the locale
// variables ask for (CatalogueLanguages), from TranslationsFolder().
std::string Translate(const char* context, const char* source);

// text with %1 ... %9 replaced by the arguments, in one pass (an argument
// holding "%2" stays as it is). A placeholder with no argument stays too.
std::string Fill(const std::string& text, std::initializer_list<std::string> arguments);

// Looks up the program's texts in the catalogues vantrel_LANGUAGE.qm of
// folder for these languages, the first the most wanted, from now on; the
// languages whose catalogue loaded, in that order.
std::vector<std::string> UseTranslations(const std::vector<std::string>& languages,
                                         const std::string& folder);

// Where the catalogues are installed: PREFIX/share/vantrel/translations,
// PREFIX being the folder above the program's own (/usr for /usr/bin), so
// that the build tree, /usr and /usr/local each find their own.
std::string TranslationsFolder();
// The same for the program at this absolute path.
std::string TranslationsFolderOf(const std::string& program);

// Puts Qt's translations of its own standard texts (its actions' names and
// dialogs' buttons, qtbase_XX.qm from Qt's translations folder) into the
// running application, for the languages the program's texts are shown in.
// Called once the application object exists.
void InstallQtTranslations();

}  // namespace vcl
