#pragma once
// A font as the form descriptions name it: a family, a height in the
// platform's sense (negative: the character height in pixels; positive: the
// cell height in pixels), a character set, a colour and a style. The layer
// maps it onto a Qt font when a control shows it (see FontMapping.cpp).

#include <string>

namespace vcl {

enum class TFontCharset { Default, Ansi };
enum class TColor { WindowText, BtnText, Black };

struct TFontStyles {
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool operator==(const TFontStyles&) const = default;
};

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11;
  TFontCharset Charset = TFontCharset::Default;
  TColor Color = TColor::WindowText;
  TFontStyles Style;
  bool operator==(const TFont&) const = default;
};

}  // namespace vcl
