#pragma once
// Layer-internal: turns a described font into a Qt font.

#include <QFont>

#include "vcl/Font.h"

namespace vcl {

// The classic 8-point UI sans serif has no Linux counterpart of that name.
// It maps to Liberation Sans, whose digits have the same widths, so a time
// like "00:00:00" takes the width the layout was designed for; narrow
// families follow as fallbacks.
QFont ToQFont(const TFont& font);

}  // namespace vcl
