#pragma once
// The game's record of variables, as every handler of the card table shares it, and the card
// rules that read and write it. Plain C++: no window, no Qt. The rules keep no state of their
// own: each takes the record it works on (the table's is GameState, in bj102.h).
//
// Card slots are numbered 1 to 14: 1 to 7 are the dealer's row, 8 to 14 the player's.

#include "rtl/modalresult.h"

#include <array>
#include <string>
#include <vector>

inline constexpr int kFirstDealerSlot = 1;
inline constexpr int kLastDealerSlot = 7;
inline constexpr int kFirstPlayerSlot = 8;
inline constexpr int kLastPlayerSlot = 14;
inline constexpr int kSlotCount = 14;

// How a settled hand counts: won, lost, or neither (a draw).
enum class Tally { Win, Loss, None };

struct TGameState {
    int Money = 0;       // bankroll in yen
    int Bet = 0;         // stake of the last hand dealt; a refused stake leaves it as it was
    int Wins = 0;        // hands won since the last new game
    int Losses = 0;      // hands lost since the last new game
    int DealerTotal = 0; // over CardValue[1..DealerCount]
    int PlayerTotal = 0; // over CardValue[8..CardPos]
    int CardPos = 0;     // slot of the player's last card; 0 only before the first deal
    int DealerCount = 0; // dealer cards counted
    // Indexed by slot, 1 to 14 (index 0 unused).
    std::array<std::string, kSlotCount + 1> SuitLetter; // "A" to "D"
    std::array<int, kSlotCount + 1> CardValue{};        // 2 to 10, 11 for a high ace, 1 soft
    std::array<std::string, kSlotCount + 1> RankText;   // "01" to "13"
    std::string ResultText;                             // outcome of the last settled hand
    Tally ResultTally = Tally::None;                    // how that hand counted
    ModalResult ClearAnswer = mrNone;                   // answer to the clear-record question
    int StoredBest = 0; // best bankroll read from the record store at close
};

// Puts the card (suit 0 to 3, rank 1 to 13) in the slot with its letter, text and value.
void SetCard(TGameState& state, int slot, int suit, int rank);

// Reseeds the generator from the clock, then draws all fourteen slots, suit before rank.
void DealCards(TGameState& state);

// For each slot first..last in turn: an ace still at 11 while total is over 21 becomes 1
// and total drops by 10.
void SoftenAces(TGameState& state, int& total, int first, int last);

// What the four opening cards count, as BET counts them once they are dealt: each side's
// total of its two cards with an ace softened while over 21, and the dealer's two cards and
// the player's last slot (CardPos 9) as the places the next cards follow.
void CountOpeningCards(TGameState& state);

// HIT's count of the player's last card (slot CardPos): its value is added to PlayerTotal,
// then an ace of the player's is softened while the total is over 21.
void CountPlayerCard(TGameState& state);

// HIT's step: CardPos moves to the player's next card (it must not pass slot 14), which
// CountPlayerCard counts. Returns the slot drawn.
int DrawPlayerCard(TGameState& state);

// The rank of the slot's card as its text gives it: 1 (ace) to 13 (king), 0 while the slot
// holds no card.
int CardRank(const TGameState& state, int slot);

// The ranks of the player's cards, from the first to the last one dealt (slot CardPos).
std::vector<int> PlayerRanks(const TGameState& state);

// The picture file of the slot's card, such as "A01.bmp".
std::string CardPicture(const TGameState& state, int slot);
