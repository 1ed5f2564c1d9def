/*
 * Plays out the dealer's cards, picks the payout of the finished hand and books it. SettleHand
 * only reads the state and hands back a Settlement, which BookSettlement then applies, so judging
 * a hand moves no money. PlayDealer has to finish before a hand that hangs on the dealer's total
 * is judged.
 */
#include "rules/settlement.h"

#include <cstdint>
#include <limits>

std::vector<int> PlayDealer(TGameState& state) {
    std::vector<int> drawn;
    while (state.DealerTotal < 17 && state.DealerCount < kLastDealerSlot) {
        const int slot = ++state.DealerCount;
        drawn.push_back(slot);
        state.DealerTotal += state.CardValue[slot];
        SoftenAces(state, state.DealerTotal, kFirstDealerSlot, slot);
    }
    return drawn;
}

Settlement SettleHand(const TGameState& s) {
    const auto& v = s.CardValue;
    if (v[8] + v[9] == 21)
        return {3, Tally::Win, kBlackJack};
    // Stands before the card-count rules and the dealer's bust, so a player over 21 loses even
    // with seven cards or against a dealer at 22.
    if (s.PlayerTotal > 21)
        return {0, Tally::Loss, kLose};
    if (s.CardPos == 14)
        return {4, Tally::Win, kSevenCards};
    if (s.CardPos == 13)
        return {3, Tally::Win, kSixCards};
    if (s.PlayerTotal == 21 && v[8] == 7 && v[9] == 7 && v[10] == 7)
        return {3, Tally::Win, kThreeSeven};
    if (s.DealerTotal > 21)
        return {2, Tally::Win, kWin};
    if (s.PlayerTotal > s.DealerTotal)
        return {2, Tally::Win, kWin};
    if (s.PlayerTotal < s.DealerTotal)
        return {0, Tally::Loss, kLose};
    return {1, Tally::None, kDraw};
}

namespace {

int SaturatingAdd(int value, std::int64_t amount) {
    // Widened to 64 bits first: 2147483647 + 200 would overflow an int, but here the sum is
    // clamped to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    return static_cast<int>(sum > kMax ? kMax : sum < kMin ? kMin : sum);
}

} // namespace

void BookSettlement(TGameState& state, const Settlement& settlement) {
    state.Money = SaturatingAdd(state.Money,
                                static_cast<std::int64_t>(settlement.returnMultiple) * state.Bet);
    if (settlement.tally == Tally::Win)
        state.Wins = SaturatingAdd(state.Wins, 1);
    else if (settlement.tally == Tally::Loss)
        state.Losses = SaturatingAdd(state.Losses, 1);
    state.ResultText = settlement.resultText;
    state.ResultTally = settlement.tally;
}
