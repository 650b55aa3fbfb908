/*
 * Finds a display that can really be opened, using only the environment, the file system and a
 * trial X connection, before any Qt platform is loaded. ChoosePlatform first honours a forced
 * platform, checking it and returning an empty string; otherwise it tries X, then Wayland. Each
 * probe answers yes or no, and ChoosePlatform alone turns a no into an EDisplayError.
 */
#include "vcl/DisplayCheck.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <QLibraryInfo>
#include <cstdlib>

#include "vcl/Exception.h"

namespace vcl {

namespace {

std::string Environment(const char* name) {
  // getenv gives null for an unset variable, which a std::string cannot be built from. Unset and
  // empty therefore look the same to the callers.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

// Tries a real connection through libxcb, which Qt's X11 platform loads
// anyway, so that an unreachable or unauthorised display is caught too.
bool XDisplayReachable(const std::string& display) {
  // Loaded at run time, so a system without libxcb counts as having no reachable X display instead
  // of failing to start the program.
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (xcb == nullptr) {
    return false;
  }
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  bool reachable = false;
  if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
    void* connection = connect(display.c_str(), nullptr);
    // xcb_connect reports failure through a connection object in an error state rather than
    // through null, so the error query decides. Even a failed connection has to be disconnected to
    // free it.
    reachable = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) {
      disconnect(connection);
    }
  }
  ::dlclose(xcb);
  return reachable;
}

bool WaylandReachable() {
  const std::string display = Environment("WAYLAND_DISPLAY");
  if (display.empty()) {
    return false;
  }
  // WAYLAND_DISPLAY may be an absolute socket path; otherwise it is a name inside XDG_RUNTIME_DIR,
  // so "wayland-0" needs that directory set. Only the socket's existence is tested; no connection
  // is made.
  if (display.front() == '/') {
    return FileExists(display);
  }
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  return !runtime.empty() && FileExists(runtime + "/" + display);
}

bool PluginInstalled(const std::string& platform) {
  if (!Environment("QT_PLUGIN_PATH").empty()) {
    return true;  // plugins elsewhere: Qt will tell
  }
  const std::string folder =
      QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/platforms/";
  // For "xcb" this looks for libqxcb.so in Qt's own platforms folder.
  return FileExists(folder + "libq" + platform + ".so");
}

std::string CannotOpenX(const std::string& display) {
  return display.empty() ? "cannot open display: DISPLAY is not set"
                         : "cannot open display '" + display + "'";
}

}  // namespace

std::string ChoosePlatform() {
  const std::string display = Environment("DISPLAY");
  const std::string forced = Environment("QT_QPA_PLATFORM");
  if (!forced.empty()) {
    // The user's choice stands, but is checked so that it fails cleanly.
    const std::string platform = forced.substr(0, forced.find_first_of(":;"));
    // Only the name before the first colon or semicolon is checked, so options and further choices
    // are ignored: "wayland;xcb" is tested as "wayland". Platforms other than xcb and wayland need
    // just their plugin.
    if (!PluginInstalled(platform)) {
      throw EDisplayError("the Qt platform plugin '" + platform + "' is not installed");
    }
    if (platform == "xcb" && !XDisplayReachable(display)) {
      throw EDisplayError(CannotOpenX(display));
    }
    if (platform == "wayland" && !WaylandReachable()) {
      throw EDisplayError("cannot open the Wayland display");
    }
    return "";
  }
  if (!display.empty() && XDisplayReachable(display)) {
    return "xcb";
  }
  if (WaylandReachable() && PluginInstalled("wayland")) {
    return "wayland";
  }
  // With neither system reachable, the message speaks of X, naming the display that was tried or
  // saying that DISPLAY is unset.
  throw EDisplayError(CannotOpenX(display));
}

}  // namespace vcl
