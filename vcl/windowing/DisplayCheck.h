#pragma once
// Layer-internal: decides which Qt platform to open before Qt tries, because
// Qt aborts the process (with a core dump) when it cannot open one.
//
// The decision is a function of what was found (ChoosePlatform with
// DisplayFacts), kept apart from finding it (LookAtDisplays), so that every
// combination can be tried without a display.

#include <set>
#include <string>
#include <vector>

namespace vcl {

struct DisplayFacts {
  std::string forced;             // QT_QPA_PLATFORM as the user set it; empty when unset
  std::string xDisplay;           // DISPLAY; empty when unset
  bool xAnswers = false;          // an X server accepted a connection on xDisplay
  std::string waylandDisplay;     // the Wayland socket a client would connect to
  bool waylandAnswers = false;    // a compositor accepted a connection there
  std::set<std::string> plugins;  // platform keys Qt can load ("xcb", "wayland", ...)
};

// The platform (with any arguments) to ask Qt for. With nothing forced it
// prefers X11 whenever an X display answers, since only there can a window be
// kept above the others, then native Wayland. A forced platform is obeyed,
// and of a forced list ("wayland;xcb") the first entry that can open, as Qt
// would try them. Throws EDisplayError, one line for the user, when nothing
// can be opened.
std::string ChoosePlatform(const DisplayFacts& facts);

// The platform keys of the plugins in Qt's platform plugin folders: Qt's
// own known by their file names, any other's read from its metadata
// without loading it.
std::set<std::string> InstalledPlatformPlugins();

// The keys of the Qt platform plugin a file (its name) is, where it is one
// of Qt's own; none otherwise.
std::vector<std::string> PlatformKeysByFileName(const std::string& file);

// Whether something accepts connections on the Wayland socket `display`
// names: an absolute path, or a name in XDG_RUNTIME_DIR.
bool WaylandDisplayAnswers(const std::string& display);

// Reads the environment and tries the displays it names.
DisplayFacts LookAtDisplays();

}  // namespace vcl
