/*
 * Finds the user's text by asking each loaded catalogue in order of preference and falling back to
 * the English source. One function-local Catalogues holds the choice for the whole program. The
 * first Translate or InstallQtTranslations makes that choice from the environment, unless
 * UseTranslations has already made it. InstallQtTranslations then reuses the same language list
 * for Qt's own texts.
 */
#include "vcl/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <climits>
#include <memory>

#include <unistd.h>

#include "vcl/Languages.h"
#include "vcl/QtText.h"

namespace vcl {

namespace {

struct Catalogues {
  // Set even when no catalogue loads, so a failed choice is not tried again at every lookup.
  bool chosen = false;
  std::vector<std::string> languages;  // what the user asked for, the first the most wanted
  std::vector<std::unique_ptr<QTranslator>> own;
  std::vector<std::unique_ptr<QTranslator>> qt;
};

Catalogues& Loaded() {
  static Catalogues catalogues;
  return catalogues;
}

void ChooseFromEnvironment() {
  if (!Loaded().chosen) {
    UseTranslations(CatalogueLanguages(LocaleVariablesFromEnvironment()), TranslationsFolder());
  }
}

}  // namespace

std::string Translate(const char* context, const char* source) {
  ChooseFromEnvironment();
  for (const auto& translator : Loaded().own) {
    const QString text = translator->translate(context, source);
    if (!text.isEmpty()) {
      return StdString(text);
    }
  }
  return source;
}

std::string Fill(const std::string& text, std::initializer_list<std::string> arguments) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Just one digit counts: "%12" with the single argument "a" gives "a2", and a '%' before
    // anything but 1 to 9 is copied as it stands.
    const bool placeholder =
        text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9';
    const std::size_t index = placeholder ? static_cast<std::size_t>(text[i + 1] - '1') : 0;
    if (placeholder && index < arguments.size()) {
      filled += *(arguments.begin() + index);
      ++i;
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::vector<std::string> UseTranslations(const std::vector<std::string>& languages,
                                         const std::string& folder) {
  Catalogues& catalogues = Loaded();
  catalogues.chosen = true;
  catalogues.languages = languages;
  // Only the program's own catalogues change here; Qt's follow the new languages at the next
  // InstallQtTranslations.
  catalogues.own.clear();
  std::vector<std::string> found;
  for (const std::string& language : languages) {
    auto translator = std::make_unique<QTranslator>();
    // load() refuses a file that is not a catalogue, as well as a missing one.
    if (translator->load(QString::fromStdString("vantrel_" + language),
                         QString::fromStdString(folder))) {
      catalogues.own.push_back(std::move(translator));
      found.push_back(language);
    }
  }
  return found;
}

std::string TranslationsFolderOf(const std::string& program) {
  const auto folderOf = [](const std::string& path) -> std::string {
    const std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) {
      return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
  };
  // Taken twice, first for the program's folder, then for the one above: /usr/bin/x gives
  // /usr/bin, then /usr. For /bin/x the result is "/", which already ends in a slash and gets no
  // second one.
  std::string prefix = folderOf(folderOf(program));
  if (prefix.back() != '/') {
    prefix += '/';
  }
  return prefix + "share/vantrel/translations";
}

std::string TranslationsFolder() {
  // readlink(2), not std::filesystem: the library's path code would be the
  // only thing to bring those pages of it into the program's memory.
  std::string program(PATH_MAX, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", program.data(), program.size());
  // readlink cuts a long path short without an error, so a full buffer counts as a failure, and
  // the folder comes back empty.
  if (length <= 0 || static_cast<std::string::size_type>(length) >= program.size()) {
    return {};
  }
  program.resize(static_cast<std::string::size_type>(length));
  return TranslationsFolderOf(program);
}

void InstallQtTranslations() {
  ChooseFromEnvironment();
  Catalogues& catalogues = Loaded();
  // The application holds plain pointers to these translators, so each is taken out before clear()
  // destroys it.
  for (const auto& translator : catalogues.qt) {
    QCoreApplication::removeTranslator(translator.get());
  }
  catalogues.qt.clear();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Qt asks the translator installed last first: the most wanted goes last.
  for (auto language = catalogues.languages.rbegin(); language != catalogues.languages.rend();
       ++language) {
    auto translator = std::make_unique<QTranslator>();
    // One that loads but cannot be installed is freed at the end of this turn.
    if (translator->load(QString::fromStdString("qtbase_" + *language), folder) &&
        QCoreApplication::installTranslator(translator.get())) {
      catalogues.qt.push_back(std::move(translator));
    }
  }
}

}  // namespace vcl
