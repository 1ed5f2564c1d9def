#pragma once
// Whole hands through the game's own rules (DealCards, the opening count as BET makes it,
// HIT's count, PlayDealer, SettleHand), each decision the move odds::Advise finds best for
// the cards the player can see.

#include "rules/gamestate.h"

#include <array>
#include <cstdint>

class BestPlayer {
public:
    // Deals with the generator seeded from `timeOfDayMs` (as BET seeds it from the clock),
    // plays the hand out and returns its net result per stake: -1, 0, +1, +2 or +3.
    int PlayHand(std::uint32_t timeOfDayMs);

    // The hand as it was settled.
    const TGameState& State() const { return state_; }

    // Whether the best move for the player's cards in `s`, against its up card, is HIT.
    bool WantsHit(const TGameState& s);

private:
    TGameState state_;
    // The advisor's move for each hand seen so far, asked once: by the up card's rank (ten for
    // every ten and face), the player's total with aces at one, an ace held, the cards held,
    // and all cards sevens.
    // 0 not asked yet, 1 HIT, 2 STAND.
    std::array<std::array<std::array<std::array<std::array<std::uint8_t, 2>, 8>, 2>, 22>, 11>
        moves_{};
};
