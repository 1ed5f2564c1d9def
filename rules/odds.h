#pragma once
// The exact odds of this table's hands, for the advisor. Plain C++ and pure: every function
// works out its answer afresh from its arguments and keeps nothing between calls.
//
// What is assumed, as the table plays (gamestate.cpp, settlement.cpp, bj102.cpp):
// - Every card is drawn on its own, each of the 13 ranks 1 in 13 (an endless shoe): the
//   cards already seen change nothing. An ace counts 11 until the total passes 21, then 1;
//   the faces count 10.
// - The dealer's hole card is as unknown as the cards still to come: only the up card (the
//   dealer's first) is known while the player decides. The dealer draws while under 17 (a
//   soft 17 stands) and stops at seven cards, whatever the total.
// - The player may HIT until seven cards are held, except on 21 with the first two cards
//   (blackjack), where only STAND is offered.
// - The hand is settled by the first rule that holds: blackjack (+2 per stake), bust (-1),
//   seven cards (+3), six cards (+2), three sevens (7-7-7, +2), dealer bust (+1), higher
//   total (+1), lower total (-1), else a draw (0). The dealer's play after a player's bust
//   does not change the result.
// Returns are net, per stake: the stake placed at BET counts as lost, so a win paying back
// twice the stake is +1.

#include <array>
#include <optional>
#include <span>

namespace odds {

// Where the dealer stops, given only the up card.
struct DealerFinish {
    // The chance of standing on each total, 0 to 21. Totals under 17 happen only with seven
    // cards.
    std::array<double, 22> total{};
    double bust = 0;

    // The chance of standing under 17 (seven cards).
    double Under17() const;
};

enum class Move { Hit, Stand };

// What each move is worth to a hand the player is deciding on.
struct Advice {
    double stand = 0;          // net return of STAND
    std::optional<double> hit; // of HIT, played best afterwards; empty where HIT is not offered
    Move best = Move::Stand;   // the move of the higher return (STAND on a tie)
    double bustChance = 0;     // the chance that the next card, were it drawn, passes 21

    double BestReturn() const { return hit && *hit > stand ? *hit : stand; }
};

// The dealer's final totals for an up card of rank `upRank`, 1 (ace) to 13 (king).
// Throws std::invalid_argument for any other rank.
DealerFinish DealerFinishOf(int upRank);

// Advice for the player's cards, given by rank (1 ace to 13 king) in the order drawn, against
// the dealer's up card `upRank`. The hand must hold two to seven cards and not be over 21;
// anything else (or a rank out of range) throws std::invalid_argument.
Advice Advise(std::span<const int> playerRanks, int upRank);

// The return per stake of a whole hand from the deal, played best.
double BestPlayReturn();

// The variance of a whole hand's net return per stake from the deal, played best (HIT only
// where it returns more than STAND, as Advise marks the best move): the exact second moment
// worked out by the same recursion as the return, less the return squared.
double BestPlayVariance();

} // namespace odds
