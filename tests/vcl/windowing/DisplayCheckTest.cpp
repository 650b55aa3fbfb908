/*
 * Checks how a Qt platform is picked from what is known of the displays, the installed plugins and
 * QT_QPA_PLATFORM. The choice itself is tested without any display: a table row is turned into a
 * set of facts, the facts into a platform name or an error text, and that text is compared with
 * the row's. The remaining tests touch the real machine, since the facts must also be gathered
 * correctly: they read the Qt plugin folder and open a real Unix socket. They need the xcb,
 * wayland, wayland-egl and offscreen plugins installed.
 */
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "vcl/Exception.h"
#include "vcl/windowing/DisplayCheck.h"

namespace {

using vcl::DisplayFacts;

// Unset and Silent both leave X11 unusable but are told apart in the error: "DISPLAY is not set"
// against "cannot open display ':5'".
enum class X { Unset, Silent, Answers };
// No unset state here: the facts name wayland-1 in both cases, and only whether it answers
// differs.
enum class Wayland { Silent, Answers };
enum class Plugins { Both, NoWayland, NoXcb };

struct Case {
  X x;
  Wayland wayland;
  Plugins plugins;
  const char* forced;    // QT_QPA_PLATFORM; "" when unset
  const char* expected;  // the platform chosen, or "error: " and the start of the message
};

// Builds the facts by hand, so a row gives the same result whatever display the tests run under.
DisplayFacts Facts(const Case& c) {
  DisplayFacts facts;
  facts.forced = c.forced;
  facts.xDisplay = c.x == X::Unset ? "" : ":5";
  facts.xAnswers = c.x == X::Answers;
  facts.waylandDisplay = "wayland-1";
  facts.waylandAnswers = c.wayland == Wayland::Answers;
  // Present in every row, so a forced "offscreen" can succeed with no display at all.
  facts.plugins = {"offscreen", "minimal"};
  if (c.plugins != Plugins::NoXcb) {
    facts.plugins.insert("xcb");
  }
  if (c.plugins != Plugins::NoWayland) {
    // Both keys come and go together, so NoWayland leaves no Wayland plugin under another key.
    facts.plugins.insert({"wayland", "wayland-egl"});
  }
  return facts;
}

// Folds the two ways a choice can end into one string, so a table column can hold either. Only
// EDisplayError is caught; another exception fails the test.
std::string Outcome(const DisplayFacts& facts) {
  try {
    return vcl::ChoosePlatform(facts);
  } catch (const vcl::EDisplayError& error) {
    return std::string("error: ") + error.what();
  }
}

constexpr auto kNoX = X::Unset;
constexpr auto kXSilent = X::Silent;
constexpr auto kX = X::Answers;
constexpr auto kNoWl = Wayland::Silent;
constexpr auto kWl = Wayland::Answers;
constexpr auto kBoth = Plugins::Both;
constexpr auto kNoWlPlugin = Plugins::NoWayland;
constexpr auto kNoXcbPlugin = Plugins::NoXcb;

// Rows also fix finer rules: "XCB" gives xcb's own error, so case is ignored; "xcb:nograb" comes
// back with its option still attached. In the last row the Wayland display is silent and its
// plugin missing, and the message names the plugin, so that is checked first.
const Case kCases[] = {
    // Nothing forced: X11 whenever it answers (on top needs it), then Wayland.
    {kX, kWl, kBoth, "", "xcb"},
    {kX, kNoWl, kBoth, "", "xcb"},
    {kX, kWl, kNoWlPlugin, "", "xcb"},
    {kX, kWl, kNoXcbPlugin, "", "wayland"},
    {kXSilent, kWl, kBoth, "", "wayland"},
    {kNoX, kWl, kBoth, "", "wayland"},
    {kNoX, kWl, kNoWlPlugin, "",
     "error: a Wayland display is there, but the Qt platform plugin 'wayland' is not installed "
     "(Debian package qt6-wayland)"},
    {kX, kNoWl, kNoXcbPlugin, "", "error: the Qt platform plugin 'xcb' is not installed"},
    {kNoX, kNoWl, kBoth, "",
     "error: cannot open display: DISPLAY is not set, and no Wayland display answers on "
     "'wayland-1'"},
    {kXSilent, kNoWl, kBoth, "", "error: cannot open display ':5', and no Wayland"},
    {kXSilent, kNoWl, kNoWlPlugin, "", "error: cannot open display ':5', and no Wayland"},
    // A single forced platform is obeyed, or refused with its reason.
    {kX, kWl, kBoth, "wayland", "wayland"},
    {kNoX, kWl, kBoth, "wayland", "wayland"},
    {kX, kWl, kBoth, "wayland-egl", "wayland-egl"},
    {kX, kNoWl, kBoth, "wayland", "error: cannot open the Wayland display 'wayland-1'"},
    {kX, kWl, kNoWlPlugin, "wayland",
     "error: the Qt platform plugin 'wayland' is not installed (Debian package qt6-wayland)"},
    {kX, kWl, kBoth, "xcb", "xcb"},
    {kXSilent, kWl, kBoth, "xcb", "error: cannot open display ':5'"},
    {kNoX, kWl, kBoth, "xcb", "error: cannot open display: DISPLAY is not set"},
    {kX, kWl, kNoXcbPlugin, "xcb", "error: the Qt platform plugin 'xcb' is not installed"},
    {kNoX, kNoWl, kBoth, "offscreen", "offscreen"},
    {kNoX, kNoWl, kBoth, "XCB", "error: cannot open display: DISPLAY is not set"},
    {kX, kNoWl, kBoth, "xcb:nograb", "xcb:nograb"},
    {kX, kNoWl, kBoth, "vnc", "error: the Qt platform plugin 'vnc' is not installed"},
    // A forced list: the first entry that can open, as Qt tries them in order.
    {kX, kWl, kBoth, "wayland;xcb", "wayland"},
    {kX, kNoWl, kBoth, "wayland;xcb", "xcb"},
    {kX, kWl, kNoWlPlugin, "wayland;xcb", "xcb"},
    {kNoX, kWl, kBoth, "xcb;wayland", "wayland"},
    {kXSilent, kNoWl, kBoth, "wayland;xcb;offscreen", "offscreen"},
    {kX, kWl, kBoth, ";xcb;", "xcb"},
    {kXSilent, kNoWl, kNoWlPlugin, "wayland;xcb",
     "error: no platform in QT_QPA_PLATFORM='wayland;xcb' can be opened: the Qt platform plugin "
     "'wayland' is not installed (Debian package qt6-wayland); cannot open display ':5'"},
};

TEST(PlatformChoice, FollowsTheDisplaysThePluginsAndTheUsersChoice) {
  for (const Case& c : kCases) {
    const std::string outcome = Outcome(Facts(c));
    const std::string expected = c.expected;
    // rfind from position 0 can match only at the very start, which makes it a starts-with test.
    const bool error = expected.rfind("error: ", 0) == 0;
    SCOPED_TRACE("QT_QPA_PLATFORM='" + std::string(c.forced) +
                 "' x=" + std::to_string(static_cast<int>(c.x)) +
                 " wayland=" + std::to_string(static_cast<int>(c.wayland)) +
                 " plugins=" + std::to_string(static_cast<int>(c.plugins)));
    if (error) {
      // Only as much of the message as the row spells out is compared, so a row may stop early, as
      // those ending in "and no Wayland" do. A shorter outcome is not an error for substr; it
      // simply compares unequal.
      EXPECT_EQ(outcome.substr(0, expected.size()), expected);
      EXPECT_EQ(outcome.find('\n'), std::string::npos) << "one line for the user";
    } else {
      EXPECT_EQ(outcome, expected);
    }
  }
}

// Debian's qt6-wayland installs libqwayland-generic.so and libqwayland-egl.so,
// no libqwayland.so: the keys come from the plugins, not their file names.
TEST(PlatformChoice, FindsTheInstalledPluginsByTheirKeys) {
  const std::set<std::string> plugins = vcl::InstalledPlatformPlugins();
  for (const char* key : {"xcb", "wayland", "wayland-egl", "offscreen"}) {
    EXPECT_EQ(plugins.count(key), 1u) << key;
  }
  // What cutting "lib" and ".so" off the file name would give.
  EXPECT_EQ(plugins.count("qwayland-generic"), 0u);
}

// Qt's own plugins are known by their names: each installed one's name
// gives the keys its metadata declares; other files are read.
TEST(PlatformChoice, KnowsQtsOwnPluginsByTheirNames) {
  EXPECT_EQ(vcl::PlatformKeysByFileName("libqxcb.so"), std::vector<std::string>{"xcb"});
  EXPECT_EQ(vcl::PlatformKeysByFileName("libqwayland-generic.so"),
            std::vector<std::string>{"wayland"});
  // Near misses: a suffix after ".so", an unknown name, no "lib", an empty name, no ".so".
  for (const char* other : {"libqxcb.so.avx2", "libqmyown.so", "qxcb.so", "", "libqxcb"}) {
    EXPECT_TRUE(vcl::PlatformKeysByFileName(other).empty()) << other;
  }
  const QDir folder(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms");
  int known = 0;
  for (const QString& file : folder.entryList(QDir::Files)) {
    const std::vector<std::string> named = vcl::PlatformKeysByFileName(file.toStdString());
    if (named.empty()) {
      continue;
    }
    ++known;
    std::vector<std::string> declared;
    // metaData() reads the JSON embedded in the file without loading the plugin, so no platform is
    // started here.
    const QJsonObject data = QPluginLoader(folder.filePath(file)).metaData();
    for (const auto& key : data.value("MetaData").toObject().value("Keys").toArray()) {
      declared.push_back(key.toString().toLower().toStdString());
    }
    // Vectors are compared, so the keys' order must match the metadata too.
    EXPECT_EQ(named, declared) << file.toStdString();
  }
  // Without a minimum, an empty or wrong folder would let the loop pass having compared nothing.
  EXPECT_GE(known, 4);  // xcb, wayland, wayland-egl, offscreen at least
}

// A socket file left by a compositor that has gone is no display.
TEST(PlatformChoice, AWaylandDisplayAnswersOnlyWhileSomethingListens) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("vantrel-wayland-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "wayland-test").string();
  EXPECT_FALSE(vcl::WaylandDisplayAnswers(path));

  const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The zeroed address and the length one short of the array keep the path terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Binding alone creates the file but refuses connections. Once listening, the kernel queues a
  // connection in the backlog, so the check can succeed though accept is never called.
  ASSERT_EQ(::listen(server, 4), 0);
  EXPECT_TRUE(vcl::WaylandDisplayAnswers(path));
  ::close(server);
  // Closing a Unix socket does not remove its file. Asserting that it remains proves the next
  // refusal comes from nobody listening, not from a missing path.
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(vcl::WaylandDisplayAnswers(path));
  EXPECT_FALSE(vcl::WaylandDisplayAnswers(""));
  std::filesystem::remove_all(folder);
}

}  // namespace
