#pragma once
// Layer-internal: decides which Qt platform to open before Qt tries, because
// Qt aborts the process (with a core dump) when it cannot open one.

#include <string>

namespace vcl {

// The platform to ask Qt for, or an empty string to leave Qt's own choice
// (the user's QT_QPA_PLATFORM). Prefers X11 when an X display is reachable,
// since only there can a window be kept above the others; falls back to
// Wayland. Throws EDisplayError when no display can be opened.
std::string ChoosePlatform();

}  // namespace vcl
