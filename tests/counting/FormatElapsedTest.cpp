/*
 * Checks the elapsed-time text against a table of durations, then the conversion to milliseconds
 * and back. The table concentrates on the edges: rounding near a whole second, the wrap at one
 * day, and negative values. The separate tests pin down the rounding rule and the precision on
 * which the text depends.
 */
#include <gtest/gtest.h>

#include "counting/DayValue.h"
#include "support/CaseNames.h"

namespace {

using counting::DayValue;
using counting::FormatElapsed;

// Durations are built from these as fractions of a day, so 90 * kSecond stands for 90,000 ms.
constexpr double kMs = 1.0 / 86'400'000;
constexpr double kSecond = 1000 * kMs;
constexpr double kHour = 3600 * kSecond;

struct Case {
  const char* why;
  DayValue duration;
  const char* text;
};

class FormatElapsedCases : public ::testing::TestWithParam<Case> {};

TEST_P(FormatElapsedCases, RendersEightCharacters) {
  const Case& c = GetParam();
  // The left side is a std::string, so the comparison is by characters, not by pointer.
  EXPECT_EQ(FormatElapsed(c.duration), c.text) << c.why;
}

// In the last case 49 hours and 1 second make -176,401,000 ms; without the sign and two whole
// days, 3,601,000 remain, hence 01:00:01.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatElapsedCases,
    ::testing::Values(Case{"zero", 0.0, "00:00:00"},
                      Case{"milliseconds are dropped, not rounded up", 1.5 * kSecond, "00:00:01"},
                      Case{"just under a minute", 59.999 * kSecond, "00:00:59"},
                      Case{"999.6 ms rounds to a whole second first", 999.6 * kMs, "00:00:01"},
                      Case{"999.4 ms rounds down", 999.4 * kMs, "00:00:00"},
                      Case{"one of each field", 3723 * kSecond, "01:02:03"},
                      Case{"last millisecond of a day",
                           23 * kHour + 59 * 60 * kSecond + 59.999 * kSecond, "23:59:59"},
                      Case{"exactly one day wraps", 1.0, "00:00:00"},
                      Case{"past a day keeps only the rest", 25 * kHour + 3 * 60 * kSecond,
                           "01:03:00"},
                      Case{"negative shows its magnitude", -90 * kSecond, "00:01:30"},
                      Case{"just under zero", -0.4 * kMs, "00:00:00"},
                      Case{"ten hours need no padding", 10 * kHour, "10:00:00"},
                      Case{"a thousand days and a bit", 1000.0 + 5 * kSecond, "00:00:05"},
                      Case{"a negative beyond a day", -(49 * kHour + 1 * kSecond), "01:00:01"}),
    testing_support::NamedByWhy());

TEST(ToMilliseconds, RoundsHalfwayCasesToEven) {
  // Each of these products is exact in binary, so only the rule decides.
  EXPECT_EQ(counting::ToMilliseconds(0.5 * kMs), 0);
  EXPECT_EQ(counting::ToMilliseconds(1.5 * kMs), 2);
  // Together with 1.5 above, this tells the rules apart: rounding halves upward would give 3 here.
  EXPECT_EQ(counting::ToMilliseconds(2.5 * kMs), 2);
  EXPECT_EQ(counting::ToMilliseconds(3.5 * kMs), 4);
  EXPECT_EQ(counting::ToMilliseconds(-2.5 * kMs), -2);
}

TEST(ToMilliseconds, RoundTripsLargeCounts) {
  // Thirty years of milliseconds survive the trip through days.
  for (const std::int64_t ms : {0LL, 1LL, 999LL, 86'399'999LL, 946'080'000'000LL + 7}) {
    // A double's 53 significant bits keep the error far below half a millisecond at this size, so
    // rounding restores the exact count.
    EXPECT_EQ(counting::ToMilliseconds(counting::FromMilliseconds(ms)), ms);
  }
}

}  // namespace
