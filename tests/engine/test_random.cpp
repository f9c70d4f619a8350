// The seedable random source: bounds of each range form and replayable sequences.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/random.h"

using engine::Random;

// The first argument can come up and the second cannot, whichever is larger: range(0, 100) ends at
// 99, and range(5, 2) yields 3, 4 or 5. Equal arguments give that value back.
TEST(Random, IntRangeBoundsFollowTheirDirection) {
    struct Case {
        int a, b;
        int lo, hi;  // inclusive
    };
    const Case cases[] = {
        {0, 100, 0, 99},
        {5, 2, 3, 5},
        {3, 3, 3, 3},
        {-5, 5, -5, 4},
        {0, 1, 0, 0},
        {1, 0, 1, 1},
        {-3, -7, -6, -3},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
        {INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX},
    };
    Random rng(42);
    for (const Case& c : cases) {
        std::map<int, int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = rng.range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            ++seen[v];
        }
        // The subtraction is widened because the spans of the INT_MIN and INT_MAX cases overflow
        // int; those two are held to their bounds alone. The widest small span has 100 values, so
        // each turns up about 50 times in 5000 draws.
        if (static_cast<long long>(c.hi) - c.lo < 200) {
            // Small spans: both ends and everything between turn up.
            EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.hi) - c.lo + 1)
                << c.a << ".." << c.b;
        }
    }
}

TEST(Random, IntRangeIsEvenAcrossItsValues) {
    Random rng(1);
    int counts[3] = {};
    const int n = 30000;
    for (int i = 0; i < n; ++i) {
        ++counts[rng.range(0, 3)];
    }
    for (int c : counts) {
        // Each count is expected at 10000 and may stray by 300, between three and four standard
        // deviations.
        EXPECT_NEAR(c, n / 3, n / 100);
    }
}

TEST(Random, FloatDrawsStayWithinBothEnds) {
    Random rng(9);
    double sum = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
        const float r = rng.range(2.0f, -1.0f);
        ASSERT_GE(r, -1.0f);
        ASSERT_LE(r, 2.0f);
        // The span of 6.8e38 exceeds the largest float, so subtracting the ends in float would
        // give infinity.
        const float wide = rng.range(-3.4e38f, 3.4e38f);
        ASSERT_GE(wide, -3.4e38f);
        ASSERT_LE(wide, 3.4e38f);
    }
    EXPECT_NEAR(sum / 20000, 0.5, 0.01);
    EXPECT_EQ(rng.range(1.5f, 1.5f), 1.5f);
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    Random a(123), b(123), c(124);
    std::vector<std::uint64_t> first;
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t v = a.next();
        first.push_back(v);
        EXPECT_EQ(v, b.next());
        differs |= v != c.next();
    }
    EXPECT_TRUE(differs);
    // Reseeding after 100 draws must reset the whole state, or the replay would drift from the
    // recorded values.
    a.seed(123);
    for (std::uint64_t v : first) {
        EXPECT_EQ(a.next(), v);
    }
}

TEST(Random, SequenceIsFixedAcrossBuildsAndPlatforms) {
    // xoshiro256** seeded with splitmix64; recorded runs depend on these values.
    Random zero(0);
    EXPECT_EQ(zero.next(), 0x99ec5f36cb75f2b4ULL);
    EXPECT_EQ(zero.next(), 0xbf6e1f784956452aULL);
    EXPECT_EQ(zero.next(), 0x1a5f849d4933e6e0ULL);
    // The default constructor has a fixed starting state too, so it cannot draw on a clock.
    Random standard;
    EXPECT_EQ(standard.next(), 0xef33f17055244b74ULL);
    EXPECT_EQ(standard.next(), 0xe1f591112fb5051bULL);
}
