/*
 * Checks the experience table makeTargetExp builds for a start level: entries 0 to 20 stay the
 * same for the start levels tried, and above them each entry adds 50 times the start level.
 */
#include "game/core/ExpTable.h"

#include <gtest/gtest.h>

namespace lm {
namespace {

TEST(TargetExp, firstTwentyLevelsAreFixed) {
    const int want[] = {0,    20,   30,   50,   80,   130,  210,  340,  550,  890, 940,
                        1020, 1150, 1360, 1700, 2250, 3140, 4080, 5100, 6250, 7610};
    for (int start : {0, 1, 25, 50}) {
        TargetExp t = makeTargetExp(start);
        for (int k = 0; k <= 20; ++k) EXPECT_EQ(t[k], want[k]) << "level " << k << " from " << start;
    }
}

TEST(TargetExp, aFirstRunLeavesTheTopLevelsFlat) {
    TargetExp t = makeTargetExp(0);
    for (int k = 21; k <= 50; ++k) EXPECT_EQ(t[k], 7610) << k;
}

TEST(TargetExp, stepAboveTwentyGrowsWithTheStartLevel) {
    TargetExp t = makeTargetExp(25);
    EXPECT_EQ(t[21], 8860);
    EXPECT_EQ(t[25], 13860);
    // Thirty steps of 50 * 25 = 1250 on top of 7610 give 45110.
    EXPECT_EQ(t[50], 7610 + 30 * 50 * 25);
    for (int k = 21; k <= 50; ++k) EXPECT_EQ(t[k] - t[k - 1], 1250) << k;
}

}  // namespace
}  // namespace lm
