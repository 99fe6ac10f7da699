/*
 * Holds the random source to a repeatable sequence and to the limits of its ranges. The exact
 * draws are pinned for one seed, while the ranges and unit shapes are sampled many times with
 * fixed seeds, so the statistical checks give the same result on every run.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

namespace engine {
namespace {

// Advances the caller's source, so a second call continues the sequence instead of repeating it.
std::vector<std::uint32_t> Draws(RandomSource& random, int count) {
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.NextUInt32());
    return draws;
}

TEST(RandomSourceTest, SameSeedSameSequenceOnEveryMachine) {
    RandomSource a(42);
    RandomSource b(42);
    RandomSource other(43);
    const auto first = Draws(a, 64);
    EXPECT_EQ(first, Draws(b, 64));
    EXPECT_NE(first, Draws(other, 64));

    // Re-seeding restarts the sequence.
    a.InitState(42);
    EXPECT_EQ(first, Draws(a, 64));

    // PCG32's reference output for seed 42 on stream 54. A change of generator or
    // seeding would silently change everything seeded, so it must show up here.
    RandomSource pinned(42);
    const std::vector<std::uint32_t> expected = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u};
    EXPECT_EQ(expected, Draws(pinned, 4));
}

TEST(RandomSourceTest, IntRangeExcludesTheUpperBound) {
    RandomSource random(7);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = random.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        ++seen[v];
    }
    EXPECT_EQ(5u, seen.size()) << "every value of [-2, 3) turns up";

    struct Case {
        int min, max, expected;
    };
    // An empty or reversed range returns min instead of failing: (5, -100) gives 5. The range (0,
    // 1) holds only 0.
    const std::vector<Case> degenerate = {{5, 5, 5}, {5, 4, 5}, {5, -100, 5}, {0, 1, 0}};
    for (const Case& c : degenerate) {
        EXPECT_EQ(c.expected, random.Range(c.min, c.max)) << c.min << ", " << c.max;
    }
}

TEST(RandomSourceTest, IntRangeSpanningTheWholeIntRangeDoesNotOverflow) {
    RandomSource random(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 200; ++i) {
        // The span is 4294967295, which does not fit an int, so the width has to be computed in a
        // wider or unsigned type.
        const int v = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomSourceTest, FloatRangeIncludesBothEnds) {
    RandomSource random(3);
    float lowest = 1;
    float highest = 0;
    // With 200000 draws, about 20 should fall within 1e-4 of each end, so missing either one
    // points to a skewed range.
    for (int i = 0; i < 200000; ++i) {
        const float v = random.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);

    for (int i = 0; i < 10000; ++i) {
        const float v = random.Range(-3.5f, 2.0f);
        ASSERT_GE(v, -3.5f);
        ASSERT_LE(v, 2.0f);
        // Reversed bounds are accepted for floats and cover the same interval, unlike the int
        // version, which returns min.
        const float reversed = random.Range(2.0f, -3.5f);
        ASSERT_GE(reversed, -3.5f);
        ASSERT_LE(reversed, 2.0f);
    }
    EXPECT_EQ(4.25f, random.Range(4.25f, 4.25f));
}

TEST(RandomSourceTest, PointsInsideUnitShapesAreInsideAndSpreadOut) {
    RandomSource random(5);
    int outerShell = 0;  // a uniform ball has about 27% of its volume beyond radius 0.9
    int octants[8] = {};
    for (int i = 0; i < 4000; ++i) {
        const Vector3 p = random.insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f + 1e-6f);
        if (glm::length(p) > 0.9f) ++outerShell;
        // Each positive axis sets one bit of the index: (0.2, -0.1, 0.4) gives 1 + 0 + 4 = 5.
        ++octants[(p.x > 0) + 2 * (p.y > 0) + 4 * (p.z > 0)];
        const Vector2 q = random.insideUnitCircle();
        ASSERT_LE(glm::length(q), 1.0f + 1e-6f);
    }
    // About 1084 of the 4000 points are expected in the shell and 500 in each octant, so both
    // limits leave room for chance but catch points bunched at the centre or on one side.
    EXPECT_GT(outerShell, 800);
    for (const int count : octants) EXPECT_GT(count, 300);
}

}  // namespace
}  // namespace engine
