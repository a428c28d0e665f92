// The spin fields' stepping rules: the grid with wrap-around and the block
// rule of the two own-fleet numbers.

#include <gtest/gtest.h>

#include <vector>

#include "shell/forms/SpinRules.h"

namespace forms {
namespace {

// Checks the two rules by which a spin field finds its next value. gridStep moves to the
// neighbouring multiple of the step, counted from the minimum, and passes from one limit to the
// other. blockStep uses the block sizes to leave out numbers, and its path differs between
// individual and other fleets and between up and down. One test follows whole walks, the other
// single steps at the block boundaries.
struct GridCase {
    StepLimits limits;
    std::int32_t value;
    bool up;
    std::int32_t expected;
};

TEST(SpinRulesTest, GridStepKeepsTheGridAndWrapsAtTheLimits) {
    // A value off the grid goes to the nearest grid value in the step's direction: 7 with step 5
    // goes up to 10 and down to 5. The grid starts at the minimum, so in 10..50 with step 4 the
    // value 12 goes up to 14. A step of -1 works like 1.
    const GridCase cases[] = {
        {{0, 255, 1}, 255, true, 0},      {{0, 255, 1}, 0, false, 255},   {{0, 255, 1}, 17, true, 18},
        {{0, 100, 5}, 7, true, 10},       {{0, 100, 5}, 7, false, 5},     {{0, 100, 5}, 100, true, 0},
        {{0, 100, 5}, 0, false, 100},     {{1, 255, 1}, 1, false, 255},   {{1, 255, 1}, 255, true, 1},
        {{0, 780, 1}, 779, true, 780},    {{0, 780, 1}, 780, true, 0},    {{0, 10, -1}, 3, true, 4},
        {{10, 50, 4}, 12, true, 14},      {{10, 50, 4}, 12, false, 10},   {{-20, 20, 5}, -12, true, -10},
        {{-20, 20, 5}, -12, false, -15},
    };
    for (const GridCase& c : cases) {
        EXPECT_EQ(gridStep(c.value, c.limits, c.up), c.expected)
            << c.value << (c.up ? " up" : " down") << " in " << c.limits.min << ".." << c.limits.max << " step "
            << c.limits.step;
    }
}

std::vector<std::int32_t> walk(std::int32_t from, int steps, bool individual, bool up) {
    const BlockSizes blocks{5, 10, 10};
    std::vector<std::int32_t> seen;
    std::int32_t v = from;
    for (int i = 0; i < steps; ++i) {
        // Each result is the start of the next step, so one wrong step shifts the rest of the
        // walk. The start value itself is not in the list.
        v = blockStep(v, 1, 8100, blocks, individual, up);
        seen.push_back(v);
    }
    return seen;
}

TEST(SpinRulesTest, BlockRuleWalksTheBlocksOfEachFleetKind) {
    // Individual numbers go by two through 21, 23, 25, 27, then 28 and 30, and by one up to 39,
    // where the walk returns to 1.
    EXPECT_EQ(walk(21, 16, true, true),
              (std::vector<std::int32_t>{23, 25, 27, 28, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 1, 3}));
    EXPECT_EQ(walk(37, 4, false, true), (std::vector<std::int32_t>{38, 39, 1, 2}));
    EXPECT_EQ(walk(28, 2, false, true), (std::vector<std::int32_t>{29, 30}));
    // Downwards the wrap goes from 20 to the upper limit 8100, although the upward walk turned
    // back at 39.
    EXPECT_EQ(walk(21, 3, false, false), (std::vector<std::int32_t>{20, 8100, 8099}));
}

TEST(SpinRulesTest, BlockRuleStepsDownAcrossEveryBlockBoundary) {
    // Small blocks of 5, medium of 8, large of 3: boundaries at 50, 44, 26.
    const BlockSizes blocks{3, 8, 5};
    // With small blocks of 5, 3 * 5 + 19 is 34, so one step down leaves out 35 to 49.
    EXPECT_EQ(blockStep(50, 1, 8100, blocks, false, false), 34);  // 3S + 19
    EXPECT_EQ(blockStep(44, 1, 8100, blocks, false, false), 35);  // 2M + 19
    // 2 * 3 + 19 is 25; the individual fleet goes one lower to 24, the other kind stops at 25 in
    // the next check.
    EXPECT_EQ(blockStep(26, 1, 8100, blocks, true, false), 24);   // 2L + 19, less 1
    EXPECT_EQ(blockStep(26, 1, 8100, blocks, false, false), 25);
    EXPECT_EQ(blockStep(24, 1, 8100, blocks, true, false), 22);   // inside the large blocks
    EXPECT_EQ(blockStep(34, 1, 8100, blocks, false, true), 50);   // 3S + 19 up to 6S + 20
    // The walk returns to 1 at 79, long before the limit of 8100.
    EXPECT_EQ(blockStep(79, 1, 8100, blocks, false, true), 1);
}

}  // namespace
}  // namespace forms
