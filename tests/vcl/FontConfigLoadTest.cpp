// The font configuration read beside Qt's start: found in a process of Qt's
// GUI, and the environment fontconfig reads left as Qt finds it, with the
// startup id where Qt's removal of it moves nothing else.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "vcl/FontConfigLoad.h"

extern char** environ;

namespace {

std::vector<std::string> Environment() {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    entries.emplace_back(*entry);
  }
  return entries;
}

// A load started and waited for, as the application does around Qt's start.
void LoadAndWait() {
  const vcl::FontConfigLoad load;
}

class FontConfigLoadTest : public ::testing::Test {
 protected:
  ~FontConfigLoadTest() override {
    ::unsetenv("DESKTOP_STARTUP_ID");
    ::unsetenv("VANTREL_TEST_BEFORE");
    ::unsetenv("VANTREL_TEST_AFTER");
  }
};

TEST_F(FontConfigLoadTest, StartsWhereQtsFontDatabaseIsFontconfigs) {
  const vcl::FontConfigLoad load;
  EXPECT_TRUE(load.Started()) << "fontconfig not found in a process of Qt's GUI";
}

TEST_F(FontConfigLoadTest, PutsTheStartupIdLastWithItsValueAndLeavesTheRest) {
  ::setenv("VANTREL_TEST_BEFORE", "1", 1);
  ::setenv("DESKTOP_STARTUP_ID", "launcher-7_TIME42", 1);
  ::setenv("VANTREL_TEST_AFTER", "2", 1);
  std::vector<std::string> expected = Environment();
  std::erase(expected, std::string("DESKTOP_STARTUP_ID=launcher-7_TIME42"));
  expected.emplace_back("DESKTOP_STARTUP_ID=launcher-7_TIME42");
  LoadAndWait();
  EXPECT_EQ(Environment(), expected);
}

TEST_F(FontConfigLoadTest, AddsNoStartupIdWhereThereIsNone) {
  ::unsetenv("DESKTOP_STARTUP_ID");
  const std::vector<std::string> before = Environment();
  LoadAndWait();
  EXPECT_EQ(Environment(), before);
  EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
}

}  // namespace
