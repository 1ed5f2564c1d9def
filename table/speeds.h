#pragma once
// The pace of the game: how long the table waits, in milliseconds, before it shows each step
// of a hand. The steps of the deal all start at BET, and those of the dealer's play and the
// result at STAND, so each wait is counted from that press, not from the step before.

// The opening deal: one card this far after the one before, the first this far after BET.
inline constexpr int kDealCardMs = 500;
// The dealer's play: the face-down card turns over this far after STAND, and each card the
// dealer drew follows this far after the one before; the result follows the last card by as
// much again.
inline constexpr int kRevealCardMs = 500;

// BET to the opening deal's card number `card`, 1 to 4: the dealer's first card, the
// player's first, the dealer's second face down, the player's second (HIT and STAND appear
// with it).
constexpr int DealDelayMs(int card) {
    return card * kDealCardMs;
}

// STAND to the dealer's card in `slot`, 2 to 7, being shown.
constexpr int RevealDelayMs(int slot) {
    return (slot - 1) * kRevealCardMs;
}

// STAND to the hand's result (totals, bankroll, counts, message, sound) when the dealer holds
// `dealerCards` cards.
constexpr int ResultDelayMs(int dealerCards) {
    return dealerCards * kRevealCardMs;
}
