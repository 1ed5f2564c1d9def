// The card generator: a 32-bit seed advanced as seed * 134775813 + 1 (mod 2^32), each draw
// the upper half of seed * n. The expected numbers were worked out apart from this code.

#include "rtl/rtl.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

using rtl::Random;
using rtl::Randomize;
using rtl::RandSeed;
using rtl::SetTimeOfDaySource;
using rtl::UtcTimeOfDayMs;

namespace {

// Every test here writes the global RandSeed, and some replace the time source, so each makes one
// of these first. The destructor runs however the test is left, so no seed or fixed clock leaks
// into the next test. The seed goes back to its saved value; the source is not saved but set to
// empty.
class SeedGuard {
public:
    SeedGuard() : saved_(RandSeed) {}
    ~SeedGuard() {
        RandSeed = saved_;
        SetTimeOfDaySource({});
    }

private:
    std::uint32_t saved_;
};

TEST(Random, AdvancesTheSeedThenScales) {
    SeedGuard guard;
    RandSeed = 0;
    // (draw, seed after it)
    const std::pair<int, std::uint32_t> expected[] = {
        {0, 1u}, {0, 134775814u}, {3, 3698175007u}, {2, 870078620u}};
    // Bounds paired by index with the expected draws. Third draw: 3698175007 * 4 / 2^32 is 3.44,
    // so 3.
    const int n[] = {4, 13, 4, 13};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Random(n[i]), expected[i].first) << "draw " << i;
        EXPECT_EQ(RandSeed, expected[i].second) << "draw " << i;
    }
}

TEST(Random, WrapsModulo2To32) {
    SeedGuard guard;
    RandSeed = 0xFFFFFFFFu;
    EXPECT_EQ(Random(100), 96);
    EXPECT_EQ(RandSeed, 4160191484u);
}

TEST(Random, StaysInRange) {
    SeedGuard guard;
    RandSeed = 123456789u;
    // The seed is above 2^31 after this step, so a signed product would give a negative draw.
    EXPECT_EQ(Random(0x7FFFFFFF), 1167649460);
    EXPECT_EQ(RandSeed, 2335298922u);
    EXPECT_EQ(Random(0x7FFFFFFF), 849996169);
    RandSeed = 987654321u;
    // A bound of 1 leaves only 0 to draw, yet the seed must still advance.
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(RandSeed, 2715504502u);

    // The seeds that advance to the extremes: 0 gives 0, 2^32 - 1 gives n - 1, never n.
    RandSeed = 649090867u;
    EXPECT_EQ(Random(13), 0);
    EXPECT_EQ(RandSeed, 0u);
    RandSeed = 1298181734u;
    EXPECT_EQ(Random(13), 12);
    EXPECT_EQ(RandSeed, 0xFFFFFFFFu);
    // The draw before moved the seed on, so it is set again to reach 2^32 - 1 once more.
    RandSeed = 1298181734u;
    EXPECT_EQ(Random(0x7FFFFFFF), 0x7FFFFFFE);
}

TEST(Randomize, SeedsFromTheUtcTimeOfDay) {
    SeedGuard guard;
    // 12:34:56.789 UTC
    SetTimeOfDaySource([] { return std::uint32_t(((12 * 60 + 34) * 60 + 56) * 1000 + 789); });
    Randomize();
    EXPECT_EQ(RandSeed, 45296789u);
}

TEST(Randomize, SameTimeSameFourteenCards) {
    SeedGuard guard;
    SetTimeOfDaySource([] { return 45296789u; });
    // (suit, rank) for slots 1 to 14, suit drawn before rank.
    const std::vector<std::pair<int, int>> expected = {{1, 4},  {1, 1},  {2, 6}, {0, 7}, {3, 2},
                                                       {0, 13}, {3, 13}, {3, 4}, {0, 9}, {0, 8},
                                                       {3, 8},  {0, 10}, {2, 5}, {1, 6}};
    for (int round = 0; round < 2; ++round) {
        Randomize();
        std::vector<std::pair<int, int>> cards;
        for (int slot = 1; slot <= 14; ++slot) {
            // Two statements fix the order of the draws; as arguments of one call, their order
            // would be unspecified.
            const int suit = Random(4);
            const int rank = Random(13) + 1;
            cards.emplace_back(suit, rank);
        }
        EXPECT_EQ(cards, expected) << "round " << round;
        // Catches a draw too many or too few, which the cards alone could miss.
        EXPECT_EQ(RandSeed, 1913730409u);
    }
}

TEST(Randomize, SystemClockGivesATimeOfDay) {
    SeedGuard guard;
    SetTimeOfDaySource({});
    const std::uint32_t ms = UtcTimeOfDayMs();
    EXPECT_LT(ms, 24u * 60 * 60 * 1000);
}

} // namespace
