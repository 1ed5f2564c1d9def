// The exact return of best play against hands dealt, played and settled by the game's own
// rules, each decision the advisor's: the two must agree within the simulation's error.
//
//   BJ_ODDS_HANDS  number of hands (default 10 million; 1 million under AddressSanitizer)

#include "rules/odds.h"
#include "tests/support/bestplay/bestplay.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <random>
#include <string>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultHands = 1'000'000;
#else
constexpr long kDefaultHands = 10'000'000;
#endif

long Hands() {
    const char* text = std::getenv("BJ_ODDS_HANDS");
    return text && *text ? std::stol(text) : kDefaultHands;
}

TEST(BestPlaySimulation, ReturnsWhatTheSolverSaysWithinThreeStandardErrors) {
    const long hands = Hands();
    // Each deal is seeded, as BET seeds it, by a time of day, drawn here from a fixed
    // sequence so that a failure repeats.
    std::mt19937 times(20261219);
    std::uniform_int_distribution<std::uint32_t> timeOfDay(0, 86'400'000 - 1);
    BestPlayer player;
    double sum = 0;
    double squares = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long hand = 0; hand < hands; ++hand) {
        const int result = player.PlayHand(timeOfDay(times));
        sum += result;
        squares += static_cast<double>(result) * result;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    const double mean = sum / static_cast<double>(hands);
    const double error = std::sqrt((squares / static_cast<double>(hands) - mean * mean) /
                                   static_cast<double>(hands));
    const double exact = odds::BestPlayReturn();
    std::cout << "best play: " << hands << " hands, return " << mean * 100 << " % +- "
              << error * 100 << " % (exact " << exact * 100 << " %), "
              << static_cast<double>(hands) / took.count() << " hands per second\n";
    EXPECT_LT(std::abs(mean - exact), 3 * error);
}

} // namespace
