/*
 * Puts questions to the X server through libxcb: whether a display can be reached, what room the
 * panels reserve, and what the window manager has said of frames and window states. Except for the
 * display trial, which opens and closes a connection of its own, the queries borrow the one Qt
 * holds and return a fallback when Qt has none. They turn names into atoms first, since a property
 * is asked for by atom, and then read whole properties as lists of 32-bit values. X11WindowNotices
 * works the other way round, watching the events that Qt receives.
 */
#include "vcl/windowing/X11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

namespace {

// xcb hands over replies allocated with malloc, so they go back through free, not delete.
struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

// The atoms of names, asked for together (one round trip for all) and
// kept: an atom stands for as long as the X server runs.
std::vector<xcb_atom_t> Atoms(xcb_connection_t* connection, const std::vector<std::string>& names) {
  // Atom numbers belong to one server, so a different connection empties the map. No lock guards
  // these two, so calls must come from one thread.
  static xcb_connection_t* keptFor = nullptr;
  static std::map<std::string, xcb_atom_t> kept;
  if (connection != keptFor) {
    kept.clear();
    keptFor = connection;
  }
  // Names already kept leave their cookie here unset; the second loop finds them in the map and
  // never waits on it.
  std::vector<xcb_intern_atom_cookie_t> asked(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (kept.count(names[i]) == 0) {
      asked[i] = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(names[i].size()),
                                 names[i].c_str());
    }
  }
  std::vector<xcb_atom_t> atoms(names.size(), XCB_ATOM_NONE);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (const auto found = kept.find(names[i]); found != kept.end()) {
      atoms[i] = found->second;
      continue;
    }
    // With no place given for an error, a failed request just yields null, which is treated like a
    // name the server doesn't know.
    const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(
        xcb_intern_atom_reply(connection, asked[i], nullptr));
    atoms[i] = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // An atom not yet made (asked for only if it exists) may be made later.
    if (atoms[i] != XCB_ATOM_NONE) {
      kept[names[i]] = atoms[i];
    }
  }
  return atoms;
}

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  return Atoms(connection, {name})[0];
}

// A property of 32-bit values, of one window each (all asked for in one
// round trip); empty for a window that has none of that type.
std::vector<std::vector<std::uint32_t>> ValuesOfEach(xcb_connection_t* connection,
                                                     const std::vector<xcb_window_t>& windows,
                                                     xcb_atom_t property, xcb_atom_t type) {
  // One entry for each window, in the order given, even on the early return: callers index the
  // result by the window's position.
  std::vector<std::vector<std::uint32_t>> values(windows.size());
  if (property == XCB_ATOM_NONE) {
    return values;
  }
  std::vector<xcb_get_property_cookie_t> asked;
  asked.reserve(windows.size());
  for (const xcb_window_t window : windows) {
    // The length counts 32-bit units, so at most 4096 values of a property are read.
    asked.push_back(xcb_get_property(connection, 0, window, property, type, 0, 4096));
  }
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
        xcb_get_property_reply(connection, asked[i], nullptr));
    // A window may close between being listed and being asked; its reply is then null and its
    // entry stays empty.
    if (reply == nullptr || reply->format != 32 || reply->type != type) {
      continue;
    }
    const auto* first = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 48 bytes give 12 values. They are copied because the reply is freed
    // at the end of each turn.
    values[i].assign(first, first + xcb_get_property_value_length(reply.get()) / 4);
  }
  return values;
}

// A property of 32-bit values; empty when the window has none of that type.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type) {
  return ValuesOfEach(connection, {window}, property, type)[0];
}

// X11 sends these as unsigned words; 0xFFFFFFFF comes out as -1.
int Int(std::uint32_t value) {
  return static_cast<int>(static_cast<std::int32_t>(value));
}

}  // namespace

bool XDisplayAnswers(const std::string& display) {
  if (display.empty()) {
    return false;
  }
  // xcb_connect returns only after the server has accepted or refused the client, so the error
  // check below covers authorisation as well.
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  // A connection that failed is still an object, to be freed.
  const bool answers = connection != nullptr && xcb_connection_has_error(connection) == 0;
  if (connection != nullptr) {
    xcb_disconnect(connection);
  }
  return answers;
}

std::optional<PanelFacts> ReadX11Panels() {
  // The interface is null when Qt runs on another platform. The connection stays Qt's and must not
  // be closed here.
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) {
    return std::nullopt;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) {
    return std::nullopt;
  }
  PanelFacts panels;
  panels.rootWidth = screen->width_in_pixels;
  panels.rootHeight = screen->height_in_pixels;
  const xcb_window_t root = screen->root;

  // Each step's requests are sent together and their replies read after:
  // a round trip a step, not one a request.
  const std::vector<xcb_atom_t> atoms =
      Atoms(connection,
            {"_NET_CURRENT_DESKTOP", "_NET_CLIENT_LIST", "_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"});
  // Sent but not yet read, so it shares the wait for the client list below. If the reply fails or
  // doesn't fit, desktop stays 0.
  const xcb_get_property_cookie_t desktopAsked =
      xcb_get_property(connection, 0, root, atoms[0], XCB_ATOM_CARDINAL, 0, 1);
  const std::vector<std::uint32_t> clients = Values(connection, root, atoms[1], XCB_ATOM_WINDOW);
  std::uint32_t desktop = 0;
  if (const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(
          xcb_get_property_reply(connection, desktopAsked, nullptr));
      reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_CARDINAL &&
      xcb_get_property_value_length(reply.get()) >= 4) {
    desktop = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  }
  // The property's name holds the desktop number, _GTK_WORKAREAS_D2 for desktop 2, so this step
  // has to wait for the reply above.
  const std::vector<std::uint32_t> areas =
      Values(connection, root, Atom(connection, "_GTK_WORKAREAS_D" + std::to_string(desktop)),
             XCB_ATOM_CARDINAL);
  // Four values make one rectangle, and an incomplete group at the end is dropped: 9 values give
  // two.
  for (std::size_t i = 0; i + 3 < areas.size(); i += 4) {
    panels.workAreas.push_back(
        Rect{Int(areas[i]), Int(areas[i + 1]), Int(areas[i + 2]), Int(areas[i + 3])});
  }

  const std::vector<xcb_window_t> windows(clients.begin(), clients.end());
  const std::vector<std::vector<std::uint32_t>> partials =
      ValuesOfEach(connection, windows, atoms[2], XCB_ATOM_CARDINAL);
  // The older form, for those without the newer.
  std::vector<xcb_window_t> older;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (partials[i].size() < 12) {
      older.push_back(windows[i]);
    }
  }
  const std::vector<std::vector<std::uint32_t>> plains =
      ValuesOfEach(connection, older, atoms[3], XCB_ATOM_CARDINAL);
  // Walks plains in step with the windows put in older, so the size test below must match the one
  // that filled it. If only B of A, B and C has the newer form, A takes plains[0] and C plains[1].
  std::size_t nextOlder = 0;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    std::vector<std::uint32_t> values = partials[i];
    if (values.size() < 12) {
      // The older form reserves along the whole of each edge.
      values = plains[nextOlder++];
      if (values.size() < 4) {
        continue;
      }
      // Strut ends include the last pixel: a root 1920 wide runs from 0 to 1919.
      const int lastX = panels.rootWidth - 1;
      const int lastY = panels.rootHeight - 1;
      panels.struts.push_back(Strut{Int(values[0]), Int(values[1]), Int(values[2]), Int(values[3]),
                                    0, lastY, 0, lastY, 0, lastX, 0, lastX});
      continue;
    }
    // The property's order is the order of Strut's fields: four widths, then a start and end for
    // left, right, top and bottom. Reordering the fields would silently mix up the edges.
    panels.struts.push_back(Strut{Int(values[0]), Int(values[1]), Int(values[2]), Int(values[3]),
                                  Int(values[4]), Int(values[5]), Int(values[6]), Int(values[7]),
                                  Int(values[8]), Int(values[9]), Int(values[10]),
                                  Int(values[11])});
  }
  return panels;
}

// Looks for the frame property in the root window's _NET_SUPPORTED list; a missing or empty list
// gives false.
bool X11WindowManagerTellsFrames() {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr) {
    return true;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) {
    return true;
  }
  const std::vector<xcb_atom_t> atoms = Atoms(connection, {"_NET_FRAME_EXTENTS", "_NET_SUPPORTED"});
  for (const std::uint32_t supported : Values(connection, screen->root, atoms[1], XCB_ATOM_ATOM)) {
    if (supported == atoms[0]) {
      return true;
    }
  }
  return false;
}

std::optional<bool> X11SizedByWindowManager(const QWidget& window) {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  // internalWinId, unlike winId, doesn't create a native window; it is 0 until there is one, and
  // the answer is then none.
  if (connection == nullptr || window.internalWinId() == 0) {
    return std::nullopt;
  }
  const std::vector<xcb_atom_t> atoms =
      Atoms(connection, {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT",
                         "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_FULLSCREEN"});
  for (const std::uint32_t state :
       Values(connection, static_cast<xcb_window_t>(window.internalWinId()), atoms[0],
              XCB_ATOM_ATOM)) {
    // Starts at 1 because atoms[0] is the property itself. Either maximized direction alone is
    // enough.
    for (std::size_t i = 1; i < atoms.size(); ++i) {
      if (atoms[i] != XCB_ATOM_NONE && state == atoms[i]) {
        return true;
      }
    }
  }
  return false;
}

// Sees the events of all the application's X11 windows and picks out those of one. It keeps a
// reference, so the widget must outlive it.
class X11WindowNotices::Filter final : public QAbstractNativeEventFilter {
 public:
  Filter(const QWidget& window, std::function<void()> noticed, std::function<void()> refused)
      : window_(window), noticed_(std::move(noticed)), refused_(std::move(refused)) {}

  // Runs before Qt handles the event, so the callbacks still find Qt's old state. Returning false
  // lets Qt go on to handle it.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // The window's X11 id is read afresh: Qt makes a new one when it
    // recreates the window.
    if (eventType != "xcb_generic_event_t" || window_.internalWinId() == 0) {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
      // Which property changed is not checked, so noticed must put up with calls about unrelated
      // ones.
      if (notice->window == window_.internalWinId()) {
        noticed_();
      }
    }
    // A synthetic ConfigureNotify has the sent-event bit set.
    if (event->response_type == (XCB_CONFIGURE_NOTIFY | 0x80)) {
      const auto* notice = static_cast<const xcb_configure_notify_event_t*>(message);
      if (notice->window == window_.internalWinId()) {
        refused_();
      }
    }
    return false;
  }

 private:
  const QWidget& window_;
  std::function<void()> noticed_;
  std::function<void()> refused_;
};

X11WindowNotices::X11WindowNotices(const QWidget& window, std::function<void()> noticed,
                                   std::function<void()> refused)
    : filter_(std::make_unique<Filter>(window, std::move(noticed), std::move(refused))) {
  // The application keeps only the pointer; filter_ owns the object.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->installNativeEventFilter(filter_.get());
  }
}

// The body runs before filter_ is destroyed, so the application lets go of the filter while it
// still exists.
X11WindowNotices::~X11WindowNotices() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(filter_.get());
  }
}

}  // namespace vcl
