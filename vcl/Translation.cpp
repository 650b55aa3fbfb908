#include "vcl/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <filesystem>
#include <memory>

#include "vcl/Languages.h"

namespace vcl {

namespace {

struct Catalogues {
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
      return text.toStdString();
    }
  }
  return source;
}

std::string Fill(const std::string& text, std::initializer_list<std::string> arguments) {
  std::string filled;
  filled.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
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

std::string TranslationsFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return {};
  }
  return (program.parent_path().parent_path() / "share" / "vantrel" / "translations").string();
}

void InstallQtTranslations() {
  ChooseFromEnvironment();
  Catalogues& catalogues = Loaded();
  for (const auto& translator : catalogues.qt) {
    QCoreApplication::removeTranslator(translator.get());
  }
  catalogues.qt.clear();
  const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // Qt asks the translator installed last first: the most wanted goes last.
  for (auto language = catalogues.languages.rbegin(); language != catalogues.languages.rend();
       ++language) {
    auto translator = std::make_unique<QTranslator>();
    if (translator->load(QString::fromStdString("qtbase_" + *language), folder) &&
        QCoreApplication::installTranslator(translator.get())) {
      catalogues.qt.push_back(std::move(translator));
    }
  }
}

}  // namespace vcl
