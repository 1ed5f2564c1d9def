#pragma once
// Dealer play and settlement of a hand, as pure functions of the game state.

#include "rules/gamestate.h"

#include <string>
#include <vector>

// The dealer draws while under 17 (a soft 17 stands), never past slot 7; with seven cards
// still under 17 the dealer stands on that total. Counts each drawn card into DealerTotal
// and DealerCount, softening aces as it goes, and returns the slots drawn in order.
std::vector<int> PlayDealer(TGameState& state);

struct Settlement {
    int returnMultiple = 0; // the stake times this comes back to the bankroll
    Tally tally = Tally::None;
    std::string resultText;
};

// Decides the hand by the first rule that holds: blackjack, bust, seven cards, six cards,
// three sevens, dealer bust, higher total, lower total, draw.
Settlement SettleHand(const TGameState& state);

// Books the settlement: bankroll, counter, result text and its tally. The bankroll and the counters
// stop at the largest 32-bit value instead of wrapping round.
void BookSettlement(TGameState& state, const Settlement& settlement);

// Text of the settlement results.
inline constexpr const char* kBlackJack = "BLACK JACK!";
inline constexpr const char* kSevenCards = "7CARDS!";
inline constexpr const char* kSixCards = "6CARDS!";
inline constexpr const char* kThreeSeven = "3SEVEN!";
inline constexpr const char* kWin = "WIN!";
inline constexpr const char* kDraw = "DRAW!";
inline constexpr const char* kLose = "LOSE!";
inline constexpr const char* kGameOver = "GAME OVER!";
