// The region of a batch's areas: the same region as adding them one by
// one, whatever their order and however they meet.

#include <gtest/gtest.h>
#include <QRect>
#include <QRegion>
#include <vector>

#include "support/CaseNames.h"
#include "vcl/PaintRegion.h"

namespace {

struct Case {
  const char* why;
  std::vector<QRect> areas;
};

class PaintRegionTest : public ::testing::TestWithParam<Case> {};

TEST_P(PaintRegionTest, CoversWhatAddingEachAreaCovers) {
  QRegion added;
  for (const QRect& area : GetParam().areas) {
    added += area;
  }
  const QRegion region = vcl::RegionOf(GetParam().areas);
  EXPECT_EQ(region, added);
  EXPECT_EQ(region.rectCount(), added.rectCount());
  EXPECT_EQ(region.boundingRect(), added.boundingRect());
}

// A tick's digits, 13 rows high, one row of times every 22 rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaintRegionTest,
    ::testing::Values(Case{"none", {}}, Case{"one digit", {{60, 10, 9, 13}}},
                      Case{"a column of digits",
                           {{60, 10, 9, 13}, {60, 32, 9, 13}, {54, 54, 15, 13}, {60, 76, 9, 13}}},
                      Case{"rows that touch", {{60, 10, 9, 13}, {60, 23, 9, 13}}},
                      Case{"rows that touch, apart sideways", {{60, 10, 9, 13}, {80, 23, 9, 13}}},
                      Case{"side by side in the same rows", {{60, 10, 9, 13}, {90, 10, 9, 13}}},
                      Case{"overlapping", {{60, 10, 9, 13}, {64, 15, 9, 13}}},
                      Case{"lower first", {{60, 32, 9, 13}, {60, 10, 9, 13}}}),
    testing_support::NamedByWhy());

}  // namespace
