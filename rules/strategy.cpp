/*
 * Works out the best move for the rows of the strategy charts, one chart per number of cards held.
 * ChartHands fixes the order of the rows, ExampleHand finds real cards for a row, and odds::Advise
 * judges those cards against each up card. Once all charts stand, a second pass marks the cells
 * whose best move departs from the two-card chart, which is why that chart must come first.
 */
#include "rules/strategy.h"

#include <functional>

namespace strategy {

namespace {

constexpr int kHardLowest = 4;
constexpr int kSoftLowest = 12;
constexpr int kHighest = 21;

// Whether cards of these ranks (aces at 1) make a hand of that kind and total.
bool Makes(const std::vector<int>& ranks, Kind kind, int total) {
    int hard = 0;
    bool ace = false;
    bool sevens = true;
    for (int rank : ranks) {
        hard += rank;
        ace = ace || rank == 1;
        sevens = sevens && rank == 7;
    }
    // Only the first three cards can make 7-7-7.
    const bool special = sevens && ranks.size() <= 3;
    switch (kind) {
    case Kind::SevenSeven:
        return special && ranks.size() == 2;
    case Kind::Soft:
        // A-6 has hard 7 and so makes soft 17.
        return ace && hard + 10 == total && !special;
    case Kind::Hard:
        // An ace that can still count 11 keeps the hand out of the hard rows: 3-A is soft 14, not
        // hard 4. In 10-6-A it cannot, as 27 is over 21, so that hand is hard 17.
        return hard == total && !(ace && hard + 10 <= kHighest) && !special;
    }
    return false;
}

} // namespace

std::optional<std::vector<int>> ExampleHand(Kind kind, int total, int cards) {
    // The ranks from the highest down, so that each hand is tried once whatever its order.
    std::vector<int> ranks;
    // Depth-first search that leaves the found cards in ranks on success and takes back each
    // failed card. Hard 4 of two cards tries 3-A, which Makes refuses as soft, then settles on
    // 2-2.
    const std::function<bool(int, int)> fill = [&](int highest, int left) {
        if (static_cast<int>(ranks.size()) == cards)
            return Makes(ranks, kind, total);
        for (int rank = highest; rank >= 1; --rank) {
            // Every card left counts one at least.
            if (rank + (cards - static_cast<int>(ranks.size()) - 1) > left)
                continue;
            ranks.push_back(rank);
            if (fill(rank, left - rank))
                return true;
            ranks.pop_back();
        }
        return false;
    };
    // The search counts aces as 1, so soft 17 is looked for as 7.
    const int hardTotal = kind == Kind::Soft ? total - 10 : total;
    if (fill(10, hardTotal))
        return ranks;
    return std::nullopt;
}

std::vector<Hand> ChartHands() {
    std::vector<Hand> hands;
    for (int total = kHardLowest; total <= kHighest; ++total)
        hands.push_back({Kind::Hard, total});
    hands.push_back({Kind::SevenSeven, 14});
    for (int total = kSoftLowest; total <= kHighest; ++total)
        hands.push_back({Kind::Soft, total});
    return hands;
}

std::vector<Chart> WorkCharts() {
    const std::vector<Hand> hands = ChartHands();
    std::vector<Chart> charts;
    for (int cards = kFewestCards; cards <= kMostCards; ++cards) {
        Chart chart{cards, {}};
        for (std::size_t i = 0; i < hands.size(); ++i) {
            const auto [kind, total] = hands[i];
            if (kind == Kind::SevenSeven && cards != 2)
                continue;
            // The index is the place in the full list, so charts without 7-7 skip 18 and soft 12
            // keeps 19 in every chart.
            Row row{kind, total, static_cast<int>(i), {}};
            // Where no such hand exists the row is still added, with its cells left empty.
            if (const auto hand = ExampleHand(kind, total, cards))
                for (std::size_t up = 0; up < kUpRanks.size(); ++up)
                    row.cells[up].advice = odds::Advise(*hand, kUpRanks[up]);
            chart.rows.push_back(row);
        }
        charts.push_back(std::move(chart));
    }

    // Where a chart's best move differs from the two-card chart's for the same hand.
    const Chart& two = charts.front();
    const auto twoCardRow = [&two](Kind kind, int total) -> const Row* {
        for (const Row& row : two.rows)
            if (row.kind == kind && row.total == total)
                return &row;
        return nullptr;
    };
    for (Chart& chart : charts)
        for (Row& row : chart.rows) {
            // 7-7 is measured against hard 14 of the two-card chart, so it can be marked even
            // there; other rows of that chart meet themselves and are skipped.
            const Kind compared = row.kind == Kind::SevenSeven ? Kind::Hard : row.kind;
            const Row* base = twoCardRow(compared, row.total);
            if (!base || base == &row)
                continue;
            for (std::size_t up = 0; up < row.cells.size(); ++up) {
                Cell& cell = row.cells[up];
                const Cell& other = base->cells[up];
                cell.differs =
                    cell.advice && other.advice && cell.advice->best != other.advice->best;
            }
        }
    return charts;
}

} // namespace strategy
