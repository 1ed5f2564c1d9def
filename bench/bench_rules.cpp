// The cost of the game rules alone: drawing a hand's fourteen cards, the ace-softening pass,
// and a whole hand from the deal to the booked settlement; and the advisor's odds of a
// decision, of the whole game, and hands played by its moves; the grade of a move and the
// statistics' totals. These run inside one click or one timer step; the figures show that
// against a 500 ms card step (or a 16 ms frame) they are nothing.

#include "rtl/rtl.h"
#include "rules/gamestate.h"
#include "rules/odds.h"
#include "rules/settlement.h"
#include "rules/skill.h"
#include "rules/strategy.h"
#include "tests/support/bestplay/bestplay.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

using rtl::SetTimeOfDaySource;

namespace {

// DealCards as BET calls it: reseed from the clock, then fourteen suit and rank draws.
void BM_DealCards(benchmark::State& st) {
    TGameState state;
    for (auto _ : st) {
        DealCards(state);
        benchmark::DoNotOptimize(state.CardValue.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DealCards);

// The longest softening pass the game makes: over the dealer's seven slots, all aces.
void BM_SoftenAces(benchmark::State& st) {
    TGameState state;
    for (int slot = kFirstDealerSlot; slot <= kLastDealerSlot; ++slot)
        SetCard(state, slot, 0, 1);
    for (auto _ : st) {
        for (int slot = kFirstDealerSlot; slot <= kLastDealerSlot; ++slot)
            state.CardValue[slot] = 11;
        int total = 77;
        SoftenAces(state, total, kFirstDealerSlot, kLastDealerSlot);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SoftenAces);

// Dealer play, the rules table and booking on a dealt hand (what STAND does besides the
// window); the hand is dealt once per seed outside the timing.
void BM_PlayAndSettle(benchmark::State& st) {
    TGameState dealt;
    std::uint32_t seed = 1;
    SetTimeOfDaySource([&seed] { return seed; });
    DealCards(dealt);
    SetTimeOfDaySource({});
    CountOpeningCards(dealt);
    dealt.Money = 500;
    dealt.Bet = 10;
    for (auto _ : st) {
        TGameState state = dealt;
        benchmark::DoNotOptimize(PlayDealer(state));
        BookSettlement(state, SettleHand(state));
        benchmark::DoNotOptimize(state.Money);
    }
}
BENCHMARK(BM_PlayAndSettle);

// A whole hand's rules: deal, opening totals, player hits to 17, dealer play, settlement.
void BM_WholeHand(benchmark::State& st) {
    TGameState state;
    state.Money = 1'000'000;
    std::uint32_t seed = 0;
    SetTimeOfDaySource([&seed] { return seed; });
    for (auto _ : st) {
        ++seed;
        state.Bet = 10;
        state.Money -= state.Bet;
        DealCards(state);
        CountOpeningCards(state);
        while (state.PlayerTotal < 17 && state.CardPos < kLastPlayerSlot)
            DrawPlayerCard(state);
        benchmark::DoNotOptimize(PlayDealer(state));
        BookSettlement(state, SettleHand(state));
        benchmark::DoNotOptimize(state.Money);
        if (state.Money < 100)
            state.Money = 1'000'000;
    }
    SetTimeOfDaySource({});
}
BENCHMARK(BM_WholeHand);

// The picture name of a slot, made for every card shown.
void BM_CardPicture(benchmark::State& st) {
    TGameState state;
    SetCard(state, 1, 3, 13);
    for (auto _ : st)
        benchmark::DoNotOptimize(CardPicture(state, 1));
}
BENCHMARK(BM_CardPicture);

// What the advisor works out on every step of a hand: both moves of a decision, from
// nothing (the solver keeps nothing between calls). The hands vary from a two-card 12 to
// a five-card soft hand, over several up cards.
void BM_AdviseDecision(benchmark::State& st) {
    const std::vector<int> hands[] = {{10, 2}, {1, 7}, {7, 7}, {10, 6}, {2, 3, 1, 2, 2}};
    const int ups[] = {1, 6, 10};
    std::size_t i = 0;
    for (auto _ : st) {
        const odds::Advice advice = odds::Advise(hands[i % 5], ups[i % 3]);
        benchmark::DoNotOptimize(advice.stand);
        ++i;
    }
}
BENCHMARK(BM_AdviseDecision)->Unit(benchmark::kMicrosecond);

// The game's return with best play, over every deal: what the advisor shows between hands.
void BM_BestPlayReturn(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(odds::BestPlayReturn());
}
BENCHMARK(BM_BestPlayReturn)->Unit(benchmark::kMicrosecond);

// Hands through the rules, played by the advisor's moves (as the simulation test plays
// them): hands per second.
void BM_BestPlayHands(benchmark::State& st) {
    BestPlayer player;
    std::uint32_t timeOfDay = 0;
    long total = 0;
    for (auto _ : st) {
        total += player.PlayHand(timeOfDay);
        timeOfDay = (timeOfDay + 7919) % 86'400'000;
    }
    benchmark::DoNotOptimize(total);
    st.SetItemsProcessed(st.iterations());
}
BENCHMARK(BM_BestPlayHands);

// The variance of best play, over every deal: worked once per run for the luck's band.
void BM_BestPlayVariance(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(odds::BestPlayVariance());
}
BENCHMARK(BM_BestPlayVariance)->Unit(benchmark::kMicrosecond);

// The grade of a HIT, as the table asks it before every move, once the ledger has seen the
// kind of position (the first of each kind costs one Advise).
void BM_GradeDecision(benchmark::State& st) {
    TGameState state;
    SetCard(state, kFirstDealerSlot, 0, 10);
    SetCard(state, kFirstPlayerSlot, 0, 10);
    SetCard(state, kFirstPlayerSlot + 1, 0, 6);
    state.CardPos = kFirstPlayerSlot + 1;
    skill::HandLedger ledger;
    ledger.Deal(state, 100);
    for (auto _ : st) {
        benchmark::DoNotOptimize(ledger.Decide(state, odds::Move::Hit).cost);
        ledger.Deal(state, 100); // the hand's grades stay few
    }
}
BENCHMARK(BM_GradeDecision);

// A session of 10,000 hands summed into totals, as the statistics window sums them.
void BM_TotalsOfTenThousandHands(benchmark::State& st) {
    std::vector<skill::HandResult> hands(10'000);
    for (std::size_t i = 0; i < hands.size(); ++i) {
        hands[i].stake = 100;
        hands[i].net = i % 3 == 0 ? -100 : 100;
        hands[i].outcome = i % 3 == 0 ? skill::Outcome::Loss : skill::Outcome::Win;
        hands[i].variance = 10'698.9;
    }
    for (auto _ : st) {
        skill::Totals totals;
        for (const skill::HandResult& hand : hands)
            totals.Add(hand);
        benchmark::DoNotOptimize(totals.LuckBand95());
    }
    st.SetItemsProcessed(st.iterations() * static_cast<std::int64_t>(hands.size()));
}
BENCHMARK(BM_TotalsOfTenThousandHands)->Unit(benchmark::kMicrosecond);

// The advisor's strategy page as it is first shown: five charts of 28 or 29 hands against
// ten up cards, each cell asked of the solver.
void BM_StrategyCharts(benchmark::State& st) {
    for (auto _ : st)
        benchmark::DoNotOptimize(strategy::WorkCharts());
}
BENCHMARK(BM_StrategyCharts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
