/*
 * Checks that vcl::NextBeat returns the first whole multiple of the interval after the origin that
 * is strictly later than now. The table holds times relative to the origin, and the one test body
 * adds kOrigin to both sides. As kOrigin is a multiple of neither interval used, rounding the
 * clock reading itself would fail.
 */
#include "vcl/TimerBeat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "support/CaseNames.h"

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;
// A monotonic clock a few days after boot, as the machine's reads.
constexpr std::int64_t kOrigin = 3LL * 86'400 * kSecond + 123'456'789;

struct BeatCase {
  const char* why;
  std::int64_t interval;
  std::int64_t now;   // since the origin
  std::int64_t next;  // since the origin
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in BeatCase's namespace.
void PrintTo(const BeatCase& c, std::ostream* out) {
  *out << c.why;
}

class NextBeatTest : public ::testing::TestWithParam<BeatCase> {};

TEST_P(NextBeatTest, IsTheFirstBeatAfterNow) {
  const BeatCase& c = GetParam();
  EXPECT_EQ(vcl::NextBeat(kOrigin, c.interval, kOrigin + c.now), kOrigin + c.next);
}

// The short interval: 1'030'000'000 / 20'000'000 is 51.5, so beat 52 is next, at 1'040'000'000.
INSTANTIATE_TEST_SUITE_P(
    Beats, NextBeatTest,
    ::testing::Values(
        BeatCase{"just started: one interval on", kSecond, 0, kSecond},
        BeatCase{"a nanosecond after a beat: the next", kSecond, 4 * kSecond + 1, 5 * kSecond},
        BeatCase{"a nanosecond before a beat: that one", kSecond, 5 * kSecond - 1, 5 * kSecond},
        BeatCase{"on a beat, whose tick is past: the next", kSecond, 5 * kSecond, 6 * kSecond},
        BeatCase{"rested mid-beat: the beat, not a fresh interval", kSecond, 7'500'000'000,
                 8 * kSecond},
        BeatCase{"a year of rest", kSecond, 365LL * 86'400 * kSecond + 1,
                 (365LL * 86'400 + 1) * kSecond},
        BeatCase{"a short interval", 20'000'000, 1'030'000'000, 1'040'000'000}),
    testing_support::NamedByWhy());

}  // namespace
