/*
 * Checks the ranges Random draws from and that a seed fixes the sequence. Whole numbers leave out
 * the high end, floats can reach both. Each test makes its own generators from fixed seeds, so the
 * checks on counts and averages see the same draws on every run instead of failing now and then.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace lark {
namespace {

struct IntRange {
    int a, b;
};

TEST(RandomTest, IntRangeIncludesTheLowEndAndExcludesTheHighEnd) {
    const IntRange cases[] = {{0, 2}, {0, 10}, {-5, 3}, {7, 8}, {-100, -97}, {0, 6}};
    Random random(1);
    for (const IntRange& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ".." + std::to_string(c.b));
        std::map<int, int> seen;
        // 2000 draws for each possible value: -5..3 holds 8 values, so 16000 draws.
        const int draws = 2000 * (c.b - c.a);
        for (int i = 0; i < draws; ++i) {
            const int v = random.range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            ++seen[v];
        }
        // The loop below visits only values that came up, so one that never did has to be caught
        // here.
        ASSERT_EQ(static_cast<int>(seen.size()), c.b - c.a) << "every value can come up";
        // The spread of such a count is at most about 45, so 250 leaves more than five standard
        // deviations.
        for (const auto& [value, count] : seen) EXPECT_NEAR(count, 2000, 250) << value;
    }
}

TEST(RandomTest, IntRangeWithoutRoomGivesTheLowEnd) {
    Random random(2);
    EXPECT_EQ(random.range(5, 5), 5);
    // Ends the wrong way round are not swapped: the first argument comes back. The float range
    // does accept them, as with 3 and -3 further down.
    EXPECT_EQ(random.range(5, 2), 5);
    EXPECT_EQ(random.range(-1, -9), -1);
}

TEST(RandomTest, IntRangeSpanningAllIntsDoesNotOverflow) {
    Random random(3);
    // The distance from lo to hi is 2^32 - 1, which does not fit in an int; subtracting them as
    // ints would be undefined.
    const int lo = std::numeric_limits<int>::min();
    const int hi = std::numeric_limits<int>::max();
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = random.range(lo, hi);
        ASSERT_LT(v, hi);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
    // At the very top only hi - 1 is possible, so adding an offset to the low end must not run
    // over either.
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.range(hi - 1, hi), hi - 1);
}

TEST(RandomTest, FloatRangeStaysWithinBothEnds) {
    Random random(4);
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {-2.5f, 7.25f}, {3.0f, -3.0f}, {100.0f, 100.0f}};
    for (auto [a, b] : cases) {
        const float lo = std::min(a, b), hi = std::max(a, b);
        double sum = 0;
        for (int i = 0; i < 20000; ++i) {
            const float v = random.range(a, b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The average may be off by 2% of the width: for -2.5..7.25 that is 2.375 give or take
        // 0.195. The 1e-6 leaves room for rounding where both ends are equal and the width is 0.
        EXPECT_NEAR(sum / 20000, (static_cast<double>(a) + b) / 2, (hi - lo) * 0.02 + 1e-6);
    }
}

TEST(RandomTest, FloatRangeReachesBothEnds) {
    // One step between the ends: both must come up.
    const float a = 1.0f;
    // The very next float after 1, so each draw must be one end or the other; a range that left
    // out its high end would give high = 0.
    const float b = std::nextafter(a, 2.0f);
    Random random(5);
    int low = 0, high = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = random.range(a, b);
        low += v == a;
        high += v == b;
    }
    EXPECT_EQ(low + high, 1000);
    EXPECT_GT(low, 300);
    EXPECT_GT(high, 300);
}

// Takes the generator by reference and moves it on by n draws, so a second call continues the
// sequence.
std::vector<int> draws(Random& random, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random.range(0, 1000));
    return out;
}

TEST(RandomTest, SameSeedSameDraws) {
    Random first(123), second(123), other(124);
    const std::vector<int> a = draws(first, 200);
    EXPECT_EQ(a, draws(second, 200));
    EXPECT_NE(a, draws(other, 200));
    first.seed(123);
    EXPECT_EQ(draws(first, 200), a) << "seeding again starts the sequence over";
}

TEST(RandomTest, DrawsAreTheSameOnEveryMachine) {
    // Recorded once; a change here breaks every replay and recorded automation run.
    Random random(42);
    std::vector<int> ints;
    // The floats below continue from where these six draws leave the generator, so adding,
    // dropping or reordering a draw changes them too.
    for (int i = 0; i < 6; ++i) ints.push_back(random.range(0, 100));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(random.range(0.0f, 10.0f));
    EXPECT_EQ(ints, (std::vector<int>{42, 67, 76, 14, 26, 35}));
    // Compared exactly: nine significant digits are enough to name one float.
    EXPECT_EQ(floats, (std::vector<float>{5.98658466f, 5.96850157f, 1.56018639f}));
}

}  // namespace
}  // namespace lark
