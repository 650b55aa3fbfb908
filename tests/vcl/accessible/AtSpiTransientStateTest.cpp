// Which requests ask for an object's states, and the state set a control
// whose description changes unannounced is answered with.

#include <gtest/gtest.h>

#include "vcl/accessible/AtSpiTransientState.h"

namespace {

TEST(AtSpiTransientState, OnlyTheAccessibleStatesAreAStatesRequest) {
  EXPECT_TRUE(vcl::AsksForStates("org.a11y.atspi.Accessible", "GetState"));
  EXPECT_FALSE(vcl::AsksForStates("org.a11y.atspi.Accessible", "GetRole"));
  EXPECT_FALSE(vcl::AsksForStates("org.a11y.atspi.Text", "GetState"));
  EXPECT_FALSE(vcl::AsksForStates("org.freedesktop.DBus.Properties", "Get"));
  EXPECT_FALSE(vcl::AsksForStates("", "GetState"));
}

TEST(AtSpiTransientState, AddsTransientAndKeepsEveryOtherState) {
  struct Case {
    const char* reason;
    QList<uint> given;
    QList<uint> answered;
  };
  // Transient is AT-SPI's state 28: bit 28 of the low word.
  const Case cases[] = {
      {"none yet", {0, 0}, {1u << 28, 0}},
      // enabled (8), focusable (11), focused (12), sensitive (24), showing
      // (25), visible (30), and checkable (41) in the high word
      {"a focused check box",
       {(1u << 8) | (1u << 11) | (1u << 12) | (1u << 24) | (1u << 25) | (1u << 30), 1u << 9},
       {(1u << 8) | (1u << 11) | (1u << 12) | (1u << 24) | (1u << 25) | (1u << 28) | (1u << 30),
        1u << 9}},
      {"already transient", {1u << 28, 0}, {1u << 28, 0}},
      {"every state", {0xffffffffu, 0xffffffffu}, {0xffffffffu, 0xffffffffu}},
      {"no words at all", {}, {1u << 28, 0}},
      {"only the low word", {1u << 8}, {(1u << 8) | (1u << 28), 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vcl::WithTransientState(c.given), c.answered) << c.reason;
  }
}

}  // namespace
