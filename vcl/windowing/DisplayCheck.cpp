#include "vcl/windowing/DisplayCheck.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/PlainText.h"
#include "vcl/QtText.h"
#include "vcl/Translation.h"
#include "vcl/windowing/X11.h"

namespace vcl {

namespace {

std::string Lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The messages of this file are the one line the program prints when it
// cannot start; they are put together from parts, each whole in itself.
std::string CannotOpenX(const DisplayFacts& facts) {
  if (facts.xDisplay.empty()) {
    //: Why the program could not start: no X display is named.
    return Translate("Display", "cannot open display: DISPLAY is not set");
  }
  //: Why the program could not start; %1 is the X display's name (":0").
  return Fill(Translate("Display", "cannot open display '%1'"), {facts.xDisplay});
}

std::string NotInstalled(const std::string& platform) {
  if (platform.rfind("wayland", 0) == 0) {
    //: %1 is a Qt platform's name ("wayland"), %2 the Debian package that
    //: holds it.
    return Fill(Translate("Display",
                          "the Qt platform plugin '%1' is not installed (Debian "
                          "package %2)"),
                {platform, "qt6-wayland"});
  }
  //: %1 is a Qt platform's name ("xcb").
  return Fill(Translate("Display", "the Qt platform plugin '%1' is not installed"), {platform});
}

// Why one entry of QT_QPA_PLATFORM ("name" or "name:arguments") cannot be
// opened; empty when it can.
std::string WhyNot(const DisplayFacts& facts, const std::string& entry) {
  const std::string name = Lower(entry.substr(0, entry.find(':')));
  if (facts.plugins.count(name) == 0) {
    return NotInstalled(name);
  }
  if (name == "xcb" && !facts.xAnswers) {
    return CannotOpenX(facts);
  }
  if (name.rfind("wayland", 0) == 0 && !facts.waylandAnswers) {
    //: %1 is the Wayland display's name ("wayland-0").
    return Fill(Translate("Display", "cannot open the Wayland display '%1'"),
                {facts.waylandDisplay});
  }
  return "";
}

}  // namespace

std::string ChoosePlatform(const DisplayFacts& facts) {
  if (!facts.forced.empty()) {
    const std::vector<std::string> entries = Split(facts.forced, ';');
    std::string reasons;
    for (const std::string& entry : entries) {
      const std::string reason = WhyNot(facts, entry);
      if (reason.empty()) {
        return entry;
      }
      reasons += (reasons.empty() ? "" : "; ") + reason;
    }
    if (entries.size() == 1) {
      throw EDisplayError(reasons);
    }
    //: %1 is the user's list of Qt platforms ("wayland;xcb"), %2 why each
    //: one cannot be opened.
    throw EDisplayError(
        Fill(Translate("Display", "no platform in QT_QPA_PLATFORM='%1' can be opened: %2"),
             {facts.forced, reasons}));
  }
  const bool xcb = facts.plugins.count("xcb") != 0;
  const bool wayland = facts.plugins.count("wayland") != 0;
  if (facts.xAnswers && xcb) {
    return "xcb";
  }
  if (facts.waylandAnswers && wayland) {
    return "wayland";
  }
  if (facts.xAnswers) {
    throw EDisplayError(NotInstalled("xcb"));
  }
  if (facts.waylandAnswers) {
    //: %1 says which Qt platform plugin is not installed.
    throw EDisplayError(Fill(Translate("Display", "a Wayland display is there, but %1"),
                             {NotInstalled("wayland")}));
  }
  //: %1 says why no X display could be opened, %2 is the Wayland display's
  //: name ("wayland-0").
  throw EDisplayError(Fill(Translate("Display", "%1, and no Wayland display answers on '%2'"),
                           {CannotOpenX(facts), facts.waylandDisplay}));
}

std::vector<std::string> PlatformKeysByFileName(const std::string& file) {
  // Qt's own platform plugins, as Qt 6 names them and the keys each
  // declares: read from the name, a plugin's file need not be opened and
  // its metadata parsed (as Qt does again when it loads the platform).
  static const std::pair<const char*, const char*> kQtsOwn[] = {
      {"libqxcb.so", "xcb"},
      {"libqwayland-generic.so", "wayland"},
      {"libqwayland-egl.so", "wayland-egl"},
      {"libqwayland-xcomposite-egl.so", "wayland-xcomposite-egl"},
      {"libqwayland-xcomposite-glx.so", "wayland-xcomposite-glx"},
      {"libqoffscreen.so", "offscreen"},
      {"libqminimal.so", "minimal"},
      {"libqminimalegl.so", "minimalegl"},
      {"libqeglfs.so", "eglfs"},
      {"libqlinuxfb.so", "linuxfb"},
      {"libqvnc.so", "vnc"},
      {"libqvkkhrdisplay.so", "vkkhrdisplay"},
  };
  for (const auto& [name, key] : kQtsOwn) {
    if (file == name) {
      return {key};
    }
  }
  return {};
}

std::set<std::string> InstalledPlatformPlugins() {
  // The folders Qt looks in for platform plugins.
  QStringList folders;
  if (const std::string own = Environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.empty()) {
    folders << QString::fromStdString(own);
  }
  for (const std::string& path : Split(Environment("QT_PLUGIN_PATH"), ':')) {
    folders << QString::fromStdString(path) + "/platforms";
  }
  folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms";
  std::set<std::string> keys;
  for (const QString& folder : folders) {
    const QDir dir(folder);
    // The suffix tested here rather than given to QDir as a name filter:
    // a filter is a regular expression, and compiling one maps and dirties
    // half a megabyte of PCRE2 the program never needs again.
    for (const QString& file : dir.entryList(QDir::Files)) {
      if (!file.endsWith(".so", Qt::CaseInsensitive)) {
        continue;
      }
      if (const std::vector<std::string> named = PlatformKeysByFileName(StdString(file));
          !named.empty()) {
        keys.insert(named.begin(), named.end());
        continue;
      }
      const QJsonObject data = QPluginLoader(dir.filePath(file)).metaData();
      if (!data.value("IID").toString().contains("QPlatformIntegrationFactoryInterface")) {
        continue;
      }
      for (const auto& key : data.value("MetaData").toObject().value("Keys").toArray()) {
        keys.insert(Lower(StdString(key.toString())));
      }
    }
  }
  return keys;
}

bool WaylandDisplayAnswers(const std::string& display) {
  // Where libwayland's clients connect: an absolute path as it is, a name in
  // the runtime folder.
  std::string path = display;
  if (path.empty()) {
    return false;
  }
  if (path.front() != '/') {
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) {
      return false;
    }
    path = runtime + "/" + path;
  }
  sockaddr_un address{};
  // The terminating null must fit as well: with the 108 bytes Linux gives sun_path, the longest
  // path accepted has 107 characters.
  if (path.size() >= sizeof(address.sun_path)) {
    return false;
  }
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return false;
  }
  // Connecting is the test because a socket file can outlive its compositor; nothing is sent, and
  // the descriptor is closed whatever the outcome.
  const bool answers =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
  ::close(fd);
  return answers;
}

DisplayFacts LookAtDisplays() {
  DisplayFacts facts;
  facts.forced = Environment("QT_QPA_PLATFORM");
  facts.xDisplay = Environment("DISPLAY");
  facts.xAnswers = XDisplayAnswers(facts.xDisplay);
  // libwayland's own default when WAYLAND_DISPLAY is unset.
  facts.waylandDisplay = Environment("WAYLAND_DISPLAY");
  // The default is stored before probing, so the probe and any error message name the same
  // display.
  if (facts.waylandDisplay.empty()) {
    facts.waylandDisplay = "wayland-0";
  }
  facts.waylandAnswers = WaylandDisplayAnswers(facts.waylandDisplay);
  facts.plugins = InstalledPlatformPlugins();
  return facts;
}

}  // namespace vcl
