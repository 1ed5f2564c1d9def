// Card encoding, the deal, ace softening and HIT's count.

#include "rtl/rtl.h"
#include "rules/gamestate.h"

#include <gtest/gtest.h>
#include <tuple>
#include <vector>

using rtl::RandSeed;
using rtl::SetTimeOfDaySource;

namespace {

// Suits 0 to 3 give the letters A to D, and the rank is written with two digits. The value is the
// count before any softening, so an ace is 11 and ranks 11 to 13 count 10.
struct CardCase {
    int suit, rank;
    const char* letter;
    const char* text;
    int value;
};

TEST(SetCard, EncodesSuitRankAndValue) {
    const CardCase cases[] = {
        {0, 1, "A", "01", 11},  {1, 9, "B", "09", 9},   {2, 10, "C", "10", 10},
        {3, 11, "D", "11", 10}, {0, 12, "A", "12", 10}, {3, 13, "D", "13", 10},
        {1, 2, "B", "02", 2},
    };
    for (const auto& c : cases) {
        TGameState s;
        SetCard(s, 5, c.suit, c.rank);
        EXPECT_EQ(s.SuitLetter[5], c.letter) << c.suit << "/" << c.rank;
        EXPECT_EQ(s.RankText[5], c.text) << c.suit << "/" << c.rank;
        EXPECT_EQ(s.CardValue[5], c.value) << c.suit << "/" << c.rank;
    }
}

TEST(CardRank, ReadsTheRankFromTheCardsText) {
    TGameState s;
    for (int rank = 1; rank <= 13; ++rank) {
        SetCard(s, 9, rank % 4, rank);
        EXPECT_EQ(CardRank(s, 9), rank) << s.RankText[9];
    }
    EXPECT_EQ(CardRank(s, 1), 0) << "a slot not dealt yet, as the advisor reads between hands";
}

TEST(CardPicture, NamesTheFileOfTheSlot) {
    TGameState s;
    SetCard(s, 1, 0, 1);
    SetCard(s, 14, 3, 13);
    EXPECT_EQ(CardPicture(s, 1), "A01.bmp");
    EXPECT_EQ(CardPicture(s, 14), "D13.bmp");
}

// Holds the program-wide clock at one value while the object lives. The destructor puts an empty
// source back so that later tests do not inherit the value. Two objects alive at once would not
// nest: the first destroyed clears the source for both.
class FixedTimeOfDay {
public:
    explicit FixedTimeOfDay(std::uint32_t ms) {
        SetTimeOfDaySource([ms] { return ms; });
    }
    ~FixedTimeOfDay() { SetTimeOfDaySource({}); }
};

// Reference deals worked out by hand from the generator's arithmetic (seed * 134775813 + 1,
// upper half of seed * n), suit before rank for slots 1 to 14.
TEST(DealCards, SeedsFromTheTimeOfDayAndDrawsSuitBeforeRank) {
    // For time 0 the first step makes the seed 1, and the upper half of 1 * 4 is suit 0. The next
    // seed is 134775814, whose product with 13 stays under 2^32, so the draw is 0 and the rank 1.
    // Cards may repeat within a deal, as slots 9 and 10 do here.
    const std::vector<std::tuple<std::uint32_t, std::vector<std::pair<int, int>>>> cases = {
        {0,
         {{0, 1},
          {3, 3},
          {1, 9},
          {1, 3},
          {1, 6},
          {0, 7},
          {0, 11},
          {0, 4},
          {3, 5},
          {3, 5},
          {2, 11},
          {2, 4},
          {0, 5},
          {1, 4}}},
        {12345678,
         {{2, 7},
          {0, 12},
          {1, 4},
          {0, 5},
          {2, 12},
          {0, 1},
          {3, 12},
          {3, 12},
          {0, 11},
          {1, 11},
          {0, 1},
          {1, 12},
          {3, 10},
          {1, 12}}},
    };
    for (const auto& [timeOfDay, cards] : cases) {
        FixedTimeOfDay clock(timeOfDay);
        RandSeed = 999; // whatever came before is replaced by the clock
        TGameState dealt;
        DealCards(dealt);
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            TGameState expected;
            // The expected card goes through SetCard as well, so the comparison rests on suit and
            // rank alone. Slots count from 1, the list from 0.
            SetCard(expected, slot, cards[slot - 1].first, cards[slot - 1].second);
            EXPECT_EQ(CardPicture(dealt, slot), CardPicture(expected, slot))
                << "time " << timeOfDay << " slot " << slot;
            EXPECT_EQ(dealt.CardValue[slot], expected.CardValue[slot]);
        }
    }
}

TEST(DealCards, SameSeedSameCards) {
    FixedTimeOfDay clock(43'200'000);
    TGameState a, b;
    DealCards(a);
    // The first deal has moved RandSeed on, so the hands match only if the second deal seeds from
    // the clock again.
    DealCards(b);
    for (int slot = 1; slot <= kSlotCount; ++slot)
        EXPECT_EQ(CardPicture(a, slot), CardPicture(b, slot));
}

struct SoftenCase {
    const char* name;
    std::vector<int> values; // slots 8, 9, ...
    int total;               // running total before the pass
    int expectedTotal;
    std::vector<int> expectedValues;
};

TEST(SoftenAces, SoftensOnlyWhatIsNeededLowestSlotFirst) {
    // A high ace gives up 10 points only while the total is over 21. In 1, 11, 11 with 23, slot 8
    // is already low, slot 9 drops to 1 and the total to 13, and slot 10 keeps its 11.
    const SoftenCase cases[] = {
        {"ace and ten stay 21", {11, 10}, 21, 21, {11, 10}},
        {"two aces soften the first", {11, 11}, 22, 12, {1, 11}},
        {"third ace after a softened one", {1, 11, 11}, 23, 13, {1, 1, 11}},
        {"no high ace changes nothing", {10, 9, 5}, 24, 24, {10, 9, 5}},
        {"total of 21 or less changes nothing", {11, 5, 5}, 21, 21, {11, 5, 5}},
        {"ace and six hit ten", {11, 6, 10}, 27, 17, {1, 6, 10}},
        {"two aces hit ten", {1, 11, 10}, 22, 12, {1, 1, 10}},
    };
    for (const auto& c : cases) {
        TGameState s;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            s.CardValue[8 + i] = c.values[i];
        int total = c.total;
        // The last slot is inclusive: three values fill slots 8 to 10, and 7 + 3 is 10. The total
        // is changed in place.
        SoftenAces(s, total, 8, 7 + static_cast<int>(c.values.size()));
        EXPECT_EQ(total, c.expectedTotal) << c.name;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(s.CardValue[8 + i], c.expectedValues[i]) << c.name << " slot " << 8 + i;
    }
}

struct DrawCase {
    const char* name;
    std::vector<int> ranks;  // the player's cards from slot 8: two opening cards, then draws
    std::vector<int> totals; // PlayerTotal after each draw
};

TEST(DrawPlayerCard, CountsTheNextCardAndSoftensAnAceWhileOver21) {
    // In 1, 6, 10, 1 the opening 17 becomes 27 and softens to 17; the last ace makes 28 and, the
    // first being low already, softens itself to 18.
    const DrawCase cases[] = {
        {"a plain card adds its value", {10, 5, 4}, {19}},
        {"a drawn ace stays high while it fits", {5, 4, 1}, {20}},
        {"a drawn ace softens at once", {10, 6, 1}, {17}},
        {"an opening ace softens for a drawn ten", {1, 6, 10}, {17}},
        {"a second ace after a softened one", {1, 6, 10, 1}, {17, 18}},
        {"a bust stays a bust", {10, 6, 13}, {26}},
        {"up to the seventh card", {2, 2, 2, 2, 2, 1, 3}, {6, 8, 10, 21, 14}},
    };
    for (const auto& c : cases) {
        TGameState s;
        // The dealer's high ace is a marker: a softening pass that reached below the player's
        // slots would turn it to 1 and fail the checks after the draws.
        SetCard(s, kFirstDealerSlot, 0, 1);
        SetCard(s, kFirstDealerSlot + 1, 0, 10);
        for (std::size_t i = 0; i < c.ranks.size(); ++i)
            SetCard(s, kFirstPlayerSlot + static_cast<int>(i), 1, c.ranks[i]);
        CountOpeningCards(s);
        for (std::size_t i = 0; i < c.totals.size(); ++i) {
            const int slot = kFirstPlayerSlot + 2 + static_cast<int>(i);
            EXPECT_EQ(DrawPlayerCard(s), slot) << c.name;
            EXPECT_EQ(s.CardPos, slot) << c.name;
            EXPECT_EQ(s.PlayerTotal, c.totals[i]) << c.name << " after slot " << slot;
        }
        EXPECT_EQ(s.CardValue[kFirstDealerSlot], 11) << c.name << ": the dealer's ace is theirs";
        EXPECT_EQ(s.DealerTotal, 21) << c.name;
    }
}

TEST(SoftenAces, LeavesSlotsOutsideTheRangeAlone) {
    TGameState s;
    s.CardValue[1] = 11;
    s.CardValue[8] = 11;
    s.CardValue[9] = 11;
    // 22 is the sum of slots 8 and 9 only. Softening slot 1 instead would also give 12, so the
    // total alone would not tell the two apart; the check on slot 1 does.
    int total = 22;
    SoftenAces(s, total, 8, 9);
    EXPECT_EQ(s.CardValue[1], 11);
    EXPECT_EQ(total, 12);
}

} // namespace
