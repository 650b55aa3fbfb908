#include "vcl/windowing/X11.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vcl {

namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection,
      xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
      nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A property of 32-bit values; empty when the window has none of that type.
std::vector<std::uint32_t> Values(xcb_connection_t* connection, xcb_window_t window,
                                  xcb_atom_t property, xcb_atom_t type) {
  if (property == XCB_ATOM_NONE) {
    return {};
  }
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, type, 0, 4096), nullptr));
  if (reply == nullptr || reply->format != 32 || reply->type != type) {
    return {};
  }
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  return std::vector<std::uint32_t>(values, values + count);
}

int Int(std::uint32_t value) {
  return static_cast<int>(static_cast<std::int32_t>(value));
}

}  // namespace

bool XDisplayAnswers(const std::string& display) {
  if (display.empty()) {
    return false;
  }
  xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
  // A connection that failed is still an object, to be freed.
  const bool answers = connection != nullptr && xcb_connection_has_error(connection) == 0;
  if (connection != nullptr) {
    xcb_disconnect(connection);
  }
  return answers;
}

std::optional<PanelFacts> ReadX11Panels() {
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

  const std::vector<std::uint32_t> desktop =
      Values(connection, root, Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
  const std::vector<std::uint32_t> areas = Values(
      connection, root,
      Atom(connection, "_GTK_WORKAREAS_D" + std::to_string(desktop.empty() ? 0 : desktop[0])),
      XCB_ATOM_CARDINAL);
  for (std::size_t i = 0; i + 3 < areas.size(); i += 4) {
    panels.workAreas.push_back(
        Rect{Int(areas[i]), Int(areas[i + 1]), Int(areas[i + 2]), Int(areas[i + 3])});
  }

  const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
  const xcb_atom_t plain = Atom(connection, "_NET_WM_STRUT");
  for (const std::uint32_t window :
       Values(connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
    std::vector<std::uint32_t> values = Values(connection, window, partial, XCB_ATOM_CARDINAL);
    if (values.size() < 12) {
      // The older form reserves along the whole of each edge.
      values = Values(connection, window, plain, XCB_ATOM_CARDINAL);
      if (values.size() < 4) {
        continue;
      }
      const int lastX = panels.rootWidth - 1;
      const int lastY = panels.rootHeight - 1;
      panels.struts.push_back(Strut{Int(values[0]), Int(values[1]), Int(values[2]), Int(values[3]),
                                    0, lastY, 0, lastY, 0, lastX, 0, lastX});
      continue;
    }
    panels.struts.push_back(Strut{Int(values[0]), Int(values[1]), Int(values[2]), Int(values[3]),
                                  Int(values[4]), Int(values[5]), Int(values[6]), Int(values[7]),
                                  Int(values[8]), Int(values[9]), Int(values[10]),
                                  Int(values[11])});
  }
  return panels;
}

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
  const xcb_atom_t frameExtents = Atom(connection, "_NET_FRAME_EXTENTS");
  for (const std::uint32_t supported :
       Values(connection, screen->root, Atom(connection, "_NET_SUPPORTED"), XCB_ATOM_ATOM)) {
    if (supported == frameExtents) {
      return true;
    }
  }
  return false;
}

std::optional<bool> X11SizedByWindowManager(const QWidget& window) {
  auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || window.internalWinId() == 0) {
    return std::nullopt;
  }
  const xcb_atom_t sized[] = {Atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
                              Atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
                              Atom(connection, "_NET_WM_STATE_FULLSCREEN")};
  for (const std::uint32_t state :
       Values(connection, static_cast<xcb_window_t>(window.internalWinId()),
              Atom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM)) {
    for (const xcb_atom_t atom : sized) {
      if (atom != XCB_ATOM_NONE && state == atom) {
        return true;
      }
    }
  }
  return false;
}

class X11WindowNotices::Filter final : public QAbstractNativeEventFilter {
 public:
  Filter(const QWidget& window, std::function<void()> noticed, std::function<void()> refused)
      : window_(window), noticed_(std::move(noticed)), refused_(std::move(refused)) {}

  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
    // The window's X11 id is read afresh: Qt makes a new one when it
    // recreates the window.
    if (eventType != "xcb_generic_event_t" || window_.internalWinId() == 0) {
      return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
      const auto* notice = static_cast<const xcb_property_notify_event_t*>(message);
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
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->installNativeEventFilter(filter_.get());
  }
}

X11WindowNotices::~X11WindowNotices() {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    application->removeNativeEventFilter(filter_.get());
  }
}

}  // namespace vcl
