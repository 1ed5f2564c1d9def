// Hands dealt, played and settled by the game's own rules, each move graded by the ledger:
// whatever the player does, luck averages zero, and the mistakes average what the solver
// says the player's strategy gives away against best play.
//
//   BJ_SKILL_HANDS  number of hands (default a million; 200,000 under AddressSanitizer)

#include "rtl/rtl.h"
#include "rules/gamestate.h"
#include "rules/odds.h"
#include "rules/settlement.h"
#include "rules/skill.h"
#include "tests/support/bestplay/bestplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultHands = 200'000;
#else
constexpr long kDefaultHands = 1'000'000;
#endif
constexpr int kStake = 1000;

long Hands() {
    const char* text = std::getenv("BJ_SKILL_HANDS");
    return text && *text ? std::stol(text) : kDefaultHands;
}

// A deliberately poor player: HIT under 15, else STAND, whatever the dealer shows and however
// many cards are held.
bool PoorHits(int total) {
    return total < 15;
}

// The total of cards given by rank, an ace counting 11 while that keeps it at 21 or under.
int TotalOf(const std::vector<int>& ranks) {
    int hard = 0;
    bool ace = false;
    for (int rank : ranks) {
        hard += std::min(rank, 10);
        ace = ace || rank == 1;
    }
    return ace && hard + 10 <= 21 ? hard + 10 : hard;
}

// The exact return per stake of the poor player's strategy from the deal: STAND is worth
// what the solver says, HIT the mean over the next card.
double PoorReturn() {
    std::map<std::tuple<int, std::vector<int>>, double> known;
    int up = 0;
    const std::function<double(std::vector<int>&)> value = [&](std::vector<int>& ranks) {
        const int total = TotalOf(ranks);
        const bool hitOffered = ranks.size() < 7 && !(ranks.size() == 2 && total == 21);
        if (!hitOffered || !PoorHits(total))
            return odds::Advise(ranks, up).stand;
        const auto key = std::make_tuple(up, ranks);
        if (const auto found = known.find(key); found != known.end())
            return found->second;
        double sum = 0;
        for (int rank = 1; rank <= 13; ++rank) {
            ranks.push_back(rank);
            sum += TotalOf(ranks) > 21 ? -1.0 : value(ranks);
            ranks.pop_back();
        }
        known.emplace(key, sum / 13);
        return sum / 13;
    };
    double sum = 0;
    for (up = 1; up <= 13; ++up)
        for (int first = 1; first <= 13; ++first)
            for (int second = 1; second <= 13; ++second) {
                std::vector<int> ranks{first, second};
                sum += value(ranks);
            }
    return sum / (13.0 * 13 * 13);
}

struct Sample {
    double sum = 0;
    double squares = 0;
    void Add(double x) {
        sum += x;
        squares += x * x;
    }
    double Mean(long n) const { return sum / static_cast<double>(n); }
    double Variance(long n) const { return squares / static_cast<double>(n) - Mean(n) * Mean(n); }
    double Error(long n) const { return std::sqrt(Variance(n) / static_cast<double>(n)); }
};

struct Played {
    Sample luck, mistakes, net;
    long long mistakeCount = 0;
    bool identity = true;
};

// Plays the hands with `hits` choosing each move from the state, as the table would.
Played Play(long hands, std::uint32_t seed, const std::function<bool(const TGameState&)>& hits) {
    std::mt19937 times(seed);
    std::uniform_int_distribution<std::uint32_t> timeOfDay(0, 86'400'000 - 1);
    skill::HandLedger ledger;
    Played run;
    for (long i = 0; i < hands; ++i) {
        TGameState s;
        const std::uint32_t time = timeOfDay(times);
        rtl::SetTimeOfDaySource([time] { return time; });
        DealCards(s);
        rtl::SetTimeOfDaySource({});
        CountOpeningCards(s);
        ledger.Deal(s, kStake);
        const bool blackjack = s.PlayerTotal == 21;
        while (true) {
            const bool offered = !blackjack && s.PlayerTotal <= 21 && s.CardPos < kLastPlayerSlot;
            const bool hit = offered && hits(s);
            ledger.Decide(s, hit ? odds::Move::Hit : odds::Move::Stand);
            if (!hit)
                break;
            DrawPlayerCard(s);
        }
        PlayDealer(s);
        const long long net = static_cast<long long>(SettleHand(s).returnMultiple - 1) * kStake;
        const skill::HandResult hand = ledger.Settle(s, net);
        run.identity = run.identity &&
                       hand.net * skill::kRinPerYen == hand.expected + hand.luck - hand.mistakeCost;
        run.luck.Add(skill::ToYen(hand.luck));
        run.mistakes.Add(skill::ToYen(hand.mistakeCost));
        run.net.Add(static_cast<double>(hand.net));
        run.mistakeCount += hand.mistakes;
    }
    return run;
}

TEST(SkillSimulation, PoorPlayShowsAsMistakesNeverAsBadLuck) {
    const long hands = Hands();
    const auto start = std::chrono::steady_clock::now();
    const Played run =
        Play(hands, 20270104, [](const TGameState& s) { return PoorHits(s.PlayerTotal); });
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double loss = (odds::BestPlayReturn() - PoorReturn()) * kStake;
    std::cout << "poor play: " << hands << " hands of " << kStake << " yen, luck "
              << run.luck.Mean(hands) << " +- " << run.luck.Error(hands) << " yen a hand, mistakes "
              << run.mistakes.Mean(hands) << " +- " << run.mistakes.Error(hands) << " (exact "
              << loss << "), " << static_cast<double>(hands) / took.count()
              << " hands per second\n";
    EXPECT_TRUE(run.identity);
    EXPECT_GT(loss, 1.0); // the strategy is poor enough to show
    EXPECT_LT(std::abs(run.luck.Mean(hands)), 3 * run.luck.Error(hands));
    EXPECT_LT(std::abs(run.mistakes.Mean(hands) - loss), 3 * run.mistakes.Error(hands));
}

TEST(SkillSimulation, TheSolversOwnPlayMakesNoMistakesAndItsLuckHasTheExactVariance) {
    const long hands = Hands();
    BestPlayer solver;
    const auto best = [&solver](const TGameState& s) { return solver.WantsHit(s); };
    const Played run = Play(hands, 20270105, best);
    EXPECT_TRUE(run.identity);
    EXPECT_EQ(run.mistakeCount, 0);
    EXPECT_EQ(run.mistakes.sum, 0);
    EXPECT_LT(std::abs(run.luck.Mean(hands)), 3 * run.luck.Error(hands));
    // Under best play luck is the net less a constant: its variance is the stake squared
    // times the exact variance, within the sample variance's error (from the fourth moment,
    // bounded here by the largest square, 3 stakes squared, times the variance).
    const double exact = odds::BestPlayVariance() * kStake * kStake;
    const double error = std::sqrt(9.0 * kStake * kStake * exact / static_cast<double>(hands));
    EXPECT_NEAR(run.luck.Variance(hands), exact, 3 * error);
}

} // namespace
