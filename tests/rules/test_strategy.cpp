// The strategy chart against hands of the game's own counting: each cell is the advisor's
// move for a hand of that kind, total and number of cards, whatever cards make it up, and
// the chart shows where the special hands change the play.

#include "rules/gamestate.h"
#include "rules/odds.h"
#include "rules/strategy.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace {

using strategy::Kind;

// A hand's total and whether it is soft, as the table counts it: aces at 11, softened one by
// one while over 21 (SoftenAces).
struct Counted {
    int total = 0;
    bool soft = false;
};
Counted CountLikeTheTable(const std::vector<int>& ranks) {
    TGameState s;
    for (std::size_t i = 0; i < ranks.size(); ++i)
        SetCard(s, kFirstPlayerSlot + static_cast<int>(i), 0, ranks[i]);
    const int last = kFirstPlayerSlot + static_cast<int>(ranks.size()) - 1;
    int total = 0;
    for (int slot = kFirstPlayerSlot; slot <= last; ++slot)
        total += s.CardValue[slot];
    SoftenAces(s, total, kFirstPlayerSlot, last);
    bool soft = false;
    for (int slot = kFirstPlayerSlot; slot <= last; ++slot)
        soft = soft || s.CardValue[slot] == 11;
    return {total, soft};
}

const strategy::Cell& CellOf(const std::vector<strategy::Chart>& charts, int cards, Kind kind,
                             int total, int upRank) {
    const strategy::Chart& chart = charts.at(static_cast<std::size_t>(cards - 2));
    EXPECT_EQ(chart.cards, cards);
    for (const strategy::Row& row : chart.rows)
        if (row.kind == kind && row.total == total)
            return row.cells.at(static_cast<std::size_t>(upRank == 1 ? 0 : upRank - 1));
    ADD_FAILURE() << "no row " << total << " in the chart for " << cards;
    static const strategy::Cell none;
    return none;
}

TEST(StrategyChart, EachExampleHandIsOfItsKindTotalAndSize) {
    for (int cards = strategy::kFewestCards; cards <= strategy::kMostCards; ++cards)
        for (const auto& [kind, total] : strategy::ChartHands()) {
            const auto hand = strategy::ExampleHand(kind, total, cards);
            if (!hand)
                continue;
            SCOPED_TRACE(::testing::Message() << cards << " cards, total " << total);
            ASSERT_EQ(hand->size(), static_cast<std::size_t>(cards));
            const Counted counted = CountLikeTheTable(*hand);
            EXPECT_EQ(counted.total, total);
            EXPECT_EQ(counted.soft, kind == Kind::Soft);
            const bool sevens =
                std::all_of(hand->begin(), hand->end(), [](int r) { return r == 7; });
            EXPECT_EQ(sevens, kind == Kind::SevenSeven) << "7-7 and 7-7-7 are hands of their own";
        }
}

TEST(StrategyChart, LeavesOutOnlyTheHandsThatCannotHoldThatManyCards) {
    struct Case {
        Kind kind;
        int total;
        int cards;
        bool exists;
    };
    const Case cases[] = {
        {Kind::Hard, 4, 2, true},   {Kind::Hard, 5, 3, false},       {Kind::Hard, 6, 3, true},
        {Kind::Hard, 21, 2, false}, {Kind::Hard, 21, 3, true}, // 10-10-A, not 7-7-7
        {Kind::Hard, 11, 6, false}, {Kind::Hard, 12, 6, true}, // A-A-A-A-A-7
        {Kind::Soft, 12, 2, true},  {Kind::Soft, 12, 3, false},      {Kind::Soft, 16, 6, true},
        {Kind::Soft, 15, 6, false}, {Kind::SevenSeven, 14, 2, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strategy::ExampleHand(c.kind, c.total, c.cards).has_value(), c.exists)
            << c.total << " with " << c.cards << " cards";
}

TEST(StrategyChart, EveryCellIsTheAdvisorsMoveForAnyHandOfItsRow) {
    const std::vector<strategy::Chart> charts = strategy::WorkCharts();
    ASSERT_EQ(charts.size(), 5u);
    // Hands of other cards and order than the chart's own examples.
    struct Case {
        std::vector<int> ranks;
        Kind kind;
        int total;
    };
    const Case cases[] = {
        {{6, 10}, Kind::Hard, 16},          {{13, 2}, Kind::Hard, 12},
        {{5, 6, 5}, Kind::Hard, 16},        {{1, 9, 3}, Kind::Hard, 13},
        {{2, 3, 2, 6}, Kind::Hard, 13},     {{2, 2, 3, 3, 7}, Kind::Hard, 17},
        {{3, 2, 1, 12, 1}, Kind::Hard, 17}, {{2, 2, 2, 2, 2, 3}, Kind::Hard, 13},
        {{7, 1}, Kind::Soft, 18},           {{2, 1, 3, 2}, Kind::Soft, 18},
        {{1, 2, 2, 3, 3}, Kind::Soft, 21},  {{1, 1, 2, 2, 2, 1}, Kind::Soft, 19},
        {{7, 7}, Kind::SevenSeven, 14},
    };
    for (const Case& c : cases)
        for (int up : strategy::kUpRanks) {
            const int cards = static_cast<int>(c.ranks.size());
            SCOPED_TRACE(::testing::Message()
                         << cards << " cards, total " << c.total << ", up " << up);
            const strategy::Cell& cell = CellOf(charts, cards, c.kind, c.total, up);
            ASSERT_TRUE(cell.advice);
            const odds::Advice advice = odds::Advise(c.ranks, up);
            EXPECT_EQ(cell.advice->best, advice.best);
            EXPECT_DOUBLE_EQ(cell.advice->stand, advice.stand);
        }
}

TEST(StrategyChart, ShowsWhereTheSpecialHandsChangeThePlay) {
    const std::vector<strategy::Chart> charts = strategy::WorkCharts();
    struct Case {
        int cards;
        Kind kind;
        int total;
        int up;
        odds::Move best;
        bool differs;
    };
    const Case cases[] = {
        // Blackjack: STAND alone, nothing to mark.
        {2, Kind::Soft, 21, 10, odds::Move::Stand, false},
        // A fifth card to soft 21 cannot bust, and six cards pay +2 whatever the dealer has.
        {5, Kind::Soft, 21, 10, odds::Move::Hit, true},
        // Six cards already pay +2; a seventh (+3) is not worth the bust of a hard 12.
        {6, Kind::Hard, 12, 10, odds::Move::Stand, true},
        {6, Kind::Hard, 16, 6, odds::Move::Stand, false},
        // A seven to 7-7 makes 7-7-7 (+2): hit it against a 2, where a hard 14 stands.
        {2, Kind::SevenSeven, 14, 2, odds::Move::Hit, true},
        {2, Kind::Hard, 14, 2, odds::Move::Stand, false},
        {3, Kind::Hard, 16, 10, odds::Move::Hit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.cards << " cards, total " << c.total << ", up " << c.up);
        const strategy::Cell& cell = CellOf(charts, c.cards, c.kind, c.total, c.up);
        ASSERT_TRUE(cell.advice);
        EXPECT_EQ(cell.advice->best, c.best);
        EXPECT_EQ(cell.differs, c.differs);
    }
    EXPECT_FALSE(CellOf(charts, 2, Kind::Soft, 21, 1).advice->hit) << "blackjack offers HIT";
    EXPECT_FALSE(CellOf(charts, 3, Kind::Hard, 5, 7).advice) << "a hard 5 of three cards";
}

} // namespace
