// Dealer play and the settlement rules, in their order of precedence.

#include "rules/settlement.h"
#include "tests/support/settlements/settlementcases.h"

#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Lays out a hand: dealer values from slot 1, player values from slot 8, with the totals
// and positions as the game keeps them after the player stands.
TGameState Hand(const std::vector<int>& dealer, int dealerCount, const std::vector<int>& player) {
    TGameState s;
    for (std::size_t i = 0; i < dealer.size(); ++i)
        s.CardValue[1 + i] = dealer[i];
    for (std::size_t i = 0; i < player.size(); ++i)
        s.CardValue[8 + i] = player[i];
    s.DealerCount = dealerCount;
    for (int i = 1; i <= dealerCount; ++i)
        s.DealerTotal += s.CardValue[i];
    s.CardPos = 7 + static_cast<int>(player.size());
    for (int i = 8; i <= s.CardPos; ++i)
        s.PlayerTotal += s.CardValue[i];
    return s;
}

struct DealerCase {
    const char* name;
    std::vector<int> cards; // all seven prepared dealer cards
    std::vector<int> drawn;
    int total;
};

TEST(PlayDealer, DrawsToSeventeenSoftSeventeenStandsNeverPastSlotSeven) {
    const DealerCase cases[] = {
        {"16 draws", {10, 6, 5, 2, 2, 2, 2}, {3}, 21},
        {"17 stands", {10, 7, 5, 2, 2, 2, 2}, {}, 17},
        {"soft 17 stands", {11, 6, 5, 2, 2, 2, 2}, {}, 17},
        {"two aces draw a five", {11, 11, 5, 2, 2, 2, 2}, {3}, 17},
        {"busts on the third card", {10, 6, 10, 2, 2, 2, 2}, {3}, 26},
        {"ace softened by a later card", {11, 5, 10, 3, 2, 2, 2}, {3, 4}, 19},
        {"seven small cards stand under 17", {2, 2, 2, 2, 2, 2, 2}, {3, 4, 5, 6, 7}, 14},
    };
    for (const auto& c : cases) {
        TGameState s = Hand(c.cards, 2, {10, 8});
        s.DealerTotal = c.cards[0] + c.cards[1];
        SoftenAces(s, s.DealerTotal, 1, 2);
        EXPECT_EQ(PlayDealer(s), c.drawn) << c.name;
        EXPECT_EQ(s.DealerTotal, c.total) << c.name;
        EXPECT_EQ(s.DealerCount, 2 + static_cast<int>(c.drawn.size())) << c.name;
    }
}

// Each hand counted as the game counts it (the opening cards, the player's hits, the
// dealer's play), then settled.
TEST(SettleHand, FirstRuleThatHoldsDecides) {
    for (const SettlementCase& c : kSettlementCases) {
        TGameState s;
        for (std::size_t i = 0; i < c.dealer.size(); ++i)
            s.CardValue[kFirstDealerSlot + i] = c.dealer[i];
        for (std::size_t i = 0; i < c.player.size(); ++i)
            s.CardValue[kFirstPlayerSlot + i] = c.player[i];
        CountOpeningCards(s);
        while (s.CardPos < kFirstPlayerSlot - 1 + static_cast<int>(c.player.size()))
            DrawPlayerCard(s);
        PlayDealer(s);
        EXPECT_EQ(s.PlayerTotal, c.playerTotal) << c.name;
        EXPECT_EQ(s.DealerTotal, c.dealerTotal) << c.name;
        EXPECT_EQ(s.DealerCount, c.dealerCards) << c.name;
        const Settlement result = SettleHand(s);
        EXPECT_EQ(result.returnMultiple, c.returnMultiple) << c.name;
        EXPECT_EQ(result.tally, c.tally) << c.name;
        EXPECT_EQ(result.resultText, c.result) << c.name;
    }
}

TEST(BookSettlement, ReturnsTheStakeTimesTheMultipleAndCounts) {
    TGameState s;
    s.Money = 400;
    s.Bet = 100;
    BookSettlement(s, {3, Tally::Win, kBlackJack});
    EXPECT_EQ(s.Money, 700);
    EXPECT_EQ(s.Wins, 1);
    EXPECT_EQ(s.Losses, 0);
    EXPECT_EQ(s.ResultText, kBlackJack);
    EXPECT_EQ(s.ResultTally, Tally::Win);
    BookSettlement(s, {0, Tally::Loss, kLose});
    EXPECT_EQ(s.Money, 700);
    EXPECT_EQ(s.Losses, 1);
    EXPECT_EQ(s.ResultTally, Tally::Loss);
    BookSettlement(s, {1, Tally::None, kDraw});
    EXPECT_EQ(s.Money, 800);
    EXPECT_EQ(s.Wins + s.Losses, 2);
    EXPECT_EQ(s.ResultTally, Tally::None);
}

TEST(BookSettlement, BankrollAndCountsNeverWrapRound) {
    constexpr int kMax = std::numeric_limits<int>::max();
    TGameState s;
    s.Money = 0;
    s.Bet = 600'000'000;
    s.Wins = kMax;
    BookSettlement(s, {4, Tally::Win, kSevenCards});
    EXPECT_EQ(s.Money, kMax);
    EXPECT_EQ(s.Wins, kMax);
    s.Losses = kMax;
    BookSettlement(s, {0, Tally::Loss, kLose});
    EXPECT_EQ(s.Losses, kMax);
}

} // namespace
