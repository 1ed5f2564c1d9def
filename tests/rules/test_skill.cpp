// Skill and luck on hands dealt card by card through the game's own rules (SetCard, the
// opening count, HIT's count, PlayDealer, SettleHand, BookSettlement), each move graded
// before it is made, as the table grades it.

#include "rules/gamestate.h"
#include "rules/odds.h"
#include "rules/settlement.h"
#include "rules/skill.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

using odds::Move;
using skill::Outcome;
using skill::Rin;

// A hand whose every card is known: the dealer's by slot from 1, the player's from 8.
struct Deal {
    std::vector<int> dealer;
    std::vector<int> player;
};

TGameState Dealt(const Deal& deal) {
    TGameState s;
    s.Money = 1'000'000;
    for (std::size_t i = 0; i < deal.dealer.size(); ++i)
        SetCard(s, kFirstDealerSlot + static_cast<int>(i), 0, deal.dealer[i]);
    for (std::size_t i = 0; i < deal.player.size(); ++i)
        SetCard(s, kFirstPlayerSlot + static_cast<int>(i), 1, deal.player[i]);
    return s;
}

// Plays the moves as BET, HIT and STAND (or BURST) do, grading each on the ledger first;
// after the last move given, STAND is pressed as the only move left if the hand is not over.
struct Played {
    skill::HandResult result;
    std::vector<skill::MoveGrade> grades;
};

Played Play(const Deal& deal, int stake, const std::vector<Move>& moves) {
    TGameState s = Dealt(deal);
    s.Bet = stake;
    s.Money -= stake;
    const long long before = s.Money + stake;
    CountOpeningCards(s);
    skill::HandLedger ledger;
    ledger.Deal(s, stake);
    Played played;
    for (Move move : moves) {
        played.grades.push_back(ledger.Decide(s, move));
        if (move == Move::Stand)
            break;
        DrawPlayerCard(s);
    }
    if (moves.empty() || moves.back() == Move::Hit)
        played.grades.push_back(ledger.Decide(s, Move::Stand)); // STAND or BURST, forced
    PlayDealer(s);
    BookSettlement(s, SettleHand(s));
    played.result = ledger.Settle(s, s.Money - before);
    return played;
}

struct HandCase {
    const char* name;
    Deal deal;
    int stake;
    std::vector<Move> moves;
    Outcome outcome;
    long long net;
    int decisions;
    std::optional<int> bestDecisions; // where paper settles it
    // The last decision's cost in rin for the stake, where paper settles it.
    std::optional<Rin> lastCost;
};

// clang-format off
const HandCase kHands[] = {
    // name, the deal, stake, moves, outcome, net, decisions, best ones, last cost
    // A blackjack offers only STAND: no decision.
    {"blackjack",                       {{10, 9}, {1, 13}},               100, {},                                                        Outcome::BlackJack,  200,  0, 0,  {}},
    {"standing on 20",                  {{10, 7}, {10, 12}},              100, {Move::Stand},                                             Outcome::Win,        100,  1, 1,  0},
    {"a draw",                          {{10, 8}, {9, 9}},                50,  {Move::Stand},                                             Outcome::Draw,       0,    1, 1,  0},
    // Hitting hard 20 against a 10 throws the hand away; the BURST after it decides nothing.
    {"hitting 20 into a bust",          {{10, 7}, {10, 10, 5}},           100, {Move::Hit},                                               Outcome::Bust,       -100, 1, 0,  {}},
    // 7-7-7 wins +2 standing, and every card busts it (-1): hitting costs 3 stakes.
    {"three sevens, then a hit",        {{10, 7}, {7, 7, 7, 2}},          100, {Move::Hit, Move::Hit},                                    Outcome::Bust,       -100, 2, {}, 300'000},
    {"three sevens, kept",              {{10, 9}, {7, 7, 7}},             100, {Move::Hit, Move::Stand},                                  Outcome::ThreeSeven, 200,  2, {}, 0},
    // Six cards of 15 against a 9 win +2 standing; a seventh under 22 (6 ranks in 13) wins
    // +3, the other 7 bust: HIT is worth 11/13, a cost of 15/13 stakes, 15 yen on 13.
    {"six cards, hit into seven cards", {{9, 9}, {2, 3, 2, 3, 2, 3, 1}},  13,  {Move::Hit, Move::Hit, Move::Hit, Move::Hit, Move::Hit},   Outcome::SevenCards, 39,   5, {}, 15'000},
    {"six cards, kept",                 {{9, 9}, {2, 3, 2, 3, 2, 3}},     13,  {Move::Hit, Move::Hit, Move::Hit, Move::Hit, Move::Stand}, Outcome::SixCards,   26,   5, {}, 0},
    {"16 against a 10, standing",       {{10, 7}, {10, 6}},               1,   {Move::Stand},                                             Outcome::Loss,       -1,   1, {}, {}},
    // The dealer's seventh card stops the dealer under 17, whatever the total.
    {"a dealer of seven small cards",   {{2, 2, 2, 2, 2, 2, 2}, {10, 5}}, 7,   {Move::Stand},                                             Outcome::Win,        7,    1, {}, {}},
};
// clang-format on

TEST(HandLedger, SettlesHandsIntoExpectedLuckAndMistakes) {
    const double gameReturn = odds::BestPlayReturn();
    for (const HandCase& c : kHands) {
        SCOPED_TRACE(c.name);
        const Played played = Play(c.deal, c.stake, c.moves);
        const skill::HandResult& hand = played.result;
        EXPECT_EQ(hand.outcome, c.outcome);
        EXPECT_EQ(hand.stake, c.stake);
        EXPECT_EQ(hand.net, c.net);
        EXPECT_EQ(hand.decisions, c.decisions);
        if (c.bestDecisions) {
            EXPECT_EQ(hand.bestDecisions, *c.bestDecisions);
        }
        EXPECT_EQ(hand.mistakes + hand.bestDecisions, hand.decisions);
        if (c.lastCost) {
            ASSERT_FALSE(played.grades.empty());
            // The last counted decision: a forced STAND may follow it.
            const skill::MoveGrade* last = nullptr;
            for (const skill::MoveGrade& grade : played.grades)
                if (grade.counted)
                    last = &grade;
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->costRin, *c.lastCost);
            EXPECT_EQ(last->IsBest(), *c.lastCost == 0);
        }
        // Each decision's cost is what the solver says the two moves are worth.
        Rin mistakeCost = 0;
        for (const skill::MoveGrade& grade : played.grades) {
            if (!grade.counted) {
                EXPECT_EQ(grade.costRin, 0);
                continue;
            }
            EXPECT_GE(grade.cost, 0);
            EXPECT_EQ(grade.IsBest(), grade.chosen == grade.best);
            if (!grade.IsBest())
                mistakeCost += grade.costRin;
        }
        EXPECT_EQ(hand.mistakeCost, mistakeCost);
        EXPECT_EQ(hand.expected, skill::ToRin(gameReturn * c.stake));
        // The identity, exactly in rin and in the whole yen shown.
        EXPECT_EQ(hand.net * skill::kRinPerYen, hand.expected + hand.luck - hand.mistakeCost);
        const skill::ShownYen shown = skill::Shown(hand);
        EXPECT_EQ(shown.net, shown.expected + shown.luck - shown.mistakes);
        EXPECT_DOUBLE_EQ(hand.variance,
                         double(c.stake) * double(c.stake) * odds::BestPlayVariance());
    }
}

TEST(HandLedger, GradesNothingWithoutAHandAndDropsAHandNeverSettled) {
    skill::HandLedger ledger;
    const skill::MoveGrade none = ledger.Decide(TGameState{}, Move::Hit);
    EXPECT_FALSE(none.counted);
    EXPECT_EQ(none.costRin, 0);

    // A hand abandoned after a costly move leaves nothing in the next one.
    TGameState s = Dealt({{10, 7}, {10, 10, 5}});
    CountOpeningCards(s);
    ledger.Deal(s, 100);
    EXPECT_TRUE(ledger.InPlay());
    EXPECT_GT(ledger.Decide(s, Move::Hit).costRin, 0);
    ledger.Deal(s, 100);
    EXPECT_EQ(ledger.Decide(s, Move::Stand).costRin, 0);
    PlayDealer(s);
    const skill::HandResult hand = ledger.Settle(s, 100);
    EXPECT_EQ(hand.mistakes, 0);
    EXPECT_EQ(hand.decisions, 1);
    EXPECT_FALSE(ledger.InPlay());
}

TEST(Totals, CountsOutcomesRunsAndKeepsTheIdentityOverHands) {
    // W W L(bust) L L D W(blackjack): runs of 2 wins and 3 losses, ending on one win.
    const std::vector<Outcome> outcomes = {Outcome::Win,      Outcome::SixCards, Outcome::Bust,
                                           Outcome::Loss,     Outcome::Loss,     Outcome::Draw,
                                           Outcome::BlackJack};
    skill::Totals totals;
    long long net = 0;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        skill::HandResult hand;
        hand.stake = 10 + static_cast<int>(i);
        hand.net = skill::IsWin(outcomes[i])    ? hand.stake
                   : skill::IsLoss(outcomes[i]) ? -hand.stake
                                                : 0;
        hand.expected = 136 * hand.stake + 7; // thousandths that round either way in sums
        hand.mistakeCost = static_cast<Rin>(i) * 499;
        hand.mistakes = i % 2 == 0 ? 1 : 0;
        hand.decisions = 2;
        hand.bestDecisions = hand.decisions - hand.mistakes;
        hand.luck = hand.net * skill::kRinPerYen - hand.expected + hand.mistakeCost;
        hand.variance = 4;
        hand.outcome = outcomes[i];
        net += hand.net;
        totals.Add(hand);
    }
    EXPECT_EQ(totals.hands, 7);
    EXPECT_EQ(totals.wins, 3);
    EXPECT_EQ(totals.losses, 3);
    EXPECT_EQ(totals.draws, 1);
    EXPECT_EQ(totals.busts, 1);
    EXPECT_EQ(totals.sixCards, 1);
    EXPECT_EQ(totals.blackJacks, 1);
    EXPECT_EQ(totals.sevenCards + totals.threeSevens, 0);
    EXPECT_EQ(totals.longestWinningRun, 2);
    EXPECT_EQ(totals.longestLosingRun, 3);
    EXPECT_EQ(totals.currentRun, 1);
    EXPECT_EQ(totals.staked, 10 + 11 + 12 + 13 + 14 + 15 + 16);
    EXPECT_EQ(totals.net, net);
    EXPECT_EQ(totals.net * skill::kRinPerYen, totals.expected + totals.luck - totals.mistakeCost);
    const skill::ShownYen shown = totals.Shown();
    EXPECT_EQ(shown.net, shown.expected + shown.luck - shown.mistakes);
    EXPECT_DOUBLE_EQ(totals.Accuracy(), 10.0 / 14);
    EXPECT_DOUBLE_EQ(totals.LuckBand95(), 1.96 * std::sqrt(28.0));
    EXPECT_DOUBLE_EQ(skill::Totals{}.Accuracy(), 1.0);
}

// Rounding each figure to the yen on its own would break the sum by a yen: the luck shown
// is what the identity leaves, within a yen of its own rounding.
TEST(Totals, ShowsWholeYenThatAddUp) {
    struct Case {
        long long net;
        Rin expected, mistakeCost;
        long long shownExpected, shownMistakes;
    };
    const Case cases[] = {
        {0, 500, 500, 1, 1},    {0, 499, 1'500, 0, 2},  {-3, -1'500, 2'499, -2, 2},
        {10, 13'598, 0, 14, 0}, {-100, 1'360, 0, 1, 0}, {7, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        skill::Totals totals;
        totals.net = c.net;
        totals.expected = c.expected;
        totals.mistakeCost = c.mistakeCost;
        totals.luck = c.net * skill::kRinPerYen - c.expected + c.mistakeCost;
        const skill::ShownYen shown = totals.Shown();
        EXPECT_EQ(shown.expected, c.shownExpected) << c.expected;
        EXPECT_EQ(shown.mistakes, c.shownMistakes) << c.mistakeCost;
        EXPECT_EQ(shown.net, shown.expected + shown.luck - shown.mistakes);
        EXPECT_LE(std::abs(double(shown.luck) - skill::ToYen(totals.luck)), 1.0);
    }
}

} // namespace
