#pragma once
// This table's strategy chart: the best move for every hard total 4 to 21 and soft total 12
// to 21 against every up card, one chart for each number of cards held (two to six), worked
// from the exact odds (odds.h). The special hands make the right play depend on the number
// of cards: six cards pay +2 whatever the dealer holds, so a hand that cannot bust on the
// next card hits at five. Plain C++ and pure.

#include "rules/odds.h"

#include <array>
#include <optional>
#include <vector>

namespace strategy {

inline constexpr int kFewestCards = 2;
inline constexpr int kMostCards = 6;
// The up cards of the chart's columns: A, 2 to 10 (a ten for every ten and face).
inline constexpr std::array<int, 10> kUpRanks{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

enum class Kind {
    Hard,       // no ace counted 11
    Soft,       // an ace counted 11
    SevenSeven, // 7-7, two cards only: a third seven makes 7-7-7
};

struct Cell {
    // The odds of the hand against this up card; empty where no hand of the row holds that
    // many cards.
    std::optional<odds::Advice> advice;
    // The best move differs from the two-card chart's for the same hand (for 7-7: from a
    // hard 14 of two other cards). Never set in the two-card chart but on 7-7.
    bool differs = false;
};

struct Row {
    Kind kind = Kind::Hard;
    int total = 0; // 14 for 7-7
    // The grid row of the hand among ChartHands.
    int index = 0;
    std::array<Cell, kUpRanks.size()> cells{};
};

struct Chart {
    int cards = 0;
    // Hard 4 to 21, then (two cards only) 7-7, then soft 12 to 21.
    std::vector<Row> rows;
};

// The hands of the charts' rows, in order: hard 4 to 21, 7-7, soft 12 to 21. A chart for
// more than two cards has no 7-7.
struct Hand {
    Kind kind = Kind::Hard;
    int total = 0;
};
std::vector<Hand> ChartHands();

// A hand of that kind and total with that many cards, by ranks (1 ace to 10), or empty where
// none exists (a hard 5 of three cards). Hard and soft hands are never all sevens: 7-7 and
// 7-7-7 are hands of their own.
std::optional<std::vector<int>> ExampleHand(Kind kind, int total, int cards);

// The charts for two to six cards, in that order, each cell asked of odds::Advise.
std::vector<Chart> WorkCharts();

} // namespace strategy
