#include "vcl/FontMapping.h"

#include <QStringList>

namespace vcl {

namespace {

QStringList FamiliesFor(const std::string& name) {
  if (name == "MS Sans Serif" || name == "MS Shell Dlg" || name == "MS Shell Dlg 2" ||
      name == "Tahoma" || name == "Arial") {
    return {"Liberation Sans", "Arimo", "Arial", "Helvetica", "DejaVu Sans Condensed"};
  }
  return {QString::fromStdString(name)};
}

}  // namespace

QFont ToQFont(const TFont& font) {
  QFont result;
  result.setFamilies(FamiliesFor(font.Name));
  result.setStyleHint(QFont::SansSerif);
  // A negative height is the character height in pixels; a positive one the
  // whole cell, of which the character takes about seven eighths.
  const int pixels = font.Height < 0 ? -font.Height : std::max(1, font.Height * 7 / 8);
  result.setPixelSize(std::max(1, pixels));
  result.setBold(font.Style.Bold);
  result.setItalic(font.Style.Italic);
  result.setUnderline(font.Style.Underline);
  result.setStrikeOut(font.Style.StrikeOut);
  return result;
}

}  // namespace vcl
