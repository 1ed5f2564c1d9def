#include "tests/support/bestplay/bestplay.h"

#include "rtl/rtl.h"
#include "rules/odds.h"
#include "rules/settlement.h"

#include <algorithm>
#include <span>

int BestPlayer::PlayHand(std::uint32_t timeOfDayMs) {
    TGameState& s = state_;
    rtl::SetTimeOfDaySource([timeOfDayMs] { return timeOfDayMs; });
    DealCards(s);
    rtl::SetTimeOfDaySource({});
    CountOpeningCards(s);
    // HIT is offered unless the opening cards make 21, up to the seventh card.
    const bool blackjack = s.PlayerTotal == 21;
    while (!blackjack && s.PlayerTotal <= 21 && s.CardPos < kLastPlayerSlot && WantsHit(s))
        DrawPlayerCard(s);
    PlayDealer(s);
    return SettleHand(s).returnMultiple - 1;
}

namespace {

// The rank odds::Advise is told for a card: a ten and the faces play alike, so each is told
// as a ten and the hands kept apart by the move table stay as few as they are.
int PlayedRank(const TGameState& s, int slot) {
    return std::min(CardRank(s, slot), 10);
}

} // namespace

bool BestPlayer::WantsHit(const TGameState& s) {
    std::array<int, kLastPlayerSlot - kFirstPlayerSlot + 1> ranks{};
    const auto count = static_cast<std::size_t>(s.CardPos) - kFirstPlayerSlot + 1;
    int hard = 0;
    bool ace = false;
    bool sevens = true;
    for (std::size_t i = 0; i < count; ++i) {
        const int rank = PlayedRank(s, kFirstPlayerSlot + static_cast<int>(i));
        ranks[i] = rank;
        hard += rank;
        ace = ace || rank == 1;
        sevens = sevens && rank == 7;
    }
    const int up = PlayedRank(s, kFirstDealerSlot);
    std::uint8_t& move = moves_[up][hard][ace][count][sevens && count <= 3];
    if (move == 0)
        move = odds::Advise(std::span(ranks.data(), count), up).best == odds::Move::Hit ? 1 : 2;
    return move == 1;
}
