/*
 * Deals all fourteen cards into the record's slots up front, then only counts them: a draw moves
 * CardPos on to a card already there. CountOpeningCards must follow DealCards, as it sets the
 * totals and CardPos that DrawPlayerCard builds on. Softening changes CardValue alone, so RankText
 * still gives the rank.
 */
#include "rules/gamestate.h"

#include "rtl/rtl.h"

using rtl::Random;
using rtl::Randomize;
using rtl::TryStrToInt;

void SetCard(TGameState& state, int slot, int suit, int rank) {
    state.SuitLetter[slot] = std::string(1, static_cast<char>('A' + suit)); // "A" to "D"
    state.RankText[slot] = std::to_string(rank);
    if (rank < 10)
        state.RankText[slot].insert(0, 1, '0');
    int value = rank;
    if (value > 10)
        value = 10;
    // Tested after the cap at 10; the other way round, an ace's 11 would be cut to 10.
    if (value == 1)
        value = 11;
    state.CardValue[slot] = value;
}

void DealCards(TGameState& state) {
    Randomize();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const int suit = Random(4);
        const int rank = Random(13) + 1;
        SetCard(state, slot, suit, rank);
    }
}

void SoftenAces(TGameState& state, int& total, int first, int last) {
    for (int slot = first; slot <= last; ++slot) {
        if (state.CardValue[slot] == 11 && total > 21) {
            // The stored 1 keeps later calls from softening this ace again: two aces open at 22
            // and become 1 + 11 = 12.
            state.CardValue[slot] = 1;
            total -= 10;
        }
    }
}

void CountOpeningCards(TGameState& state) {
    state.DealerTotal = state.CardValue[1] + state.CardValue[2];
    state.PlayerTotal = state.CardValue[8] + state.CardValue[9];
    SoftenAces(state, state.DealerTotal, 1, 2);
    SoftenAces(state, state.PlayerTotal, 8, 9);
    state.CardPos = 9;
    state.DealerCount = 2;
}

void CountPlayerCard(TGameState& state) {
    state.PlayerTotal += state.CardValue[state.CardPos];
    SoftenAces(state, state.PlayerTotal, kFirstPlayerSlot, state.CardPos);
}

int DrawPlayerCard(TGameState& state) {
    // From slot 14 this would index past the arrays, so the caller must stop there.
    ++state.CardPos;
    CountPlayerCard(state);
    return state.CardPos;
}

int CardRank(const TGameState& state, int slot) {
    int rank = 0;
    return TryStrToInt(state.RankText[slot], rank) ? rank : 0;
}

std::vector<int> PlayerRanks(const TGameState& state) {
    std::vector<int> ranks;
    // Before the first deal CardPos is 0 and the list stays empty.
    for (int slot = kFirstPlayerSlot; slot <= state.CardPos; ++slot)
        ranks.push_back(CardRank(state, slot));
    return ranks;
}

std::string CardPicture(const TGameState& state, int slot) {
    return state.SuitLetter[slot] + state.RankText[slot] + ".bmp";
}
