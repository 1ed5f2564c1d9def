#include "rules/odds.h"

#include <algorithm>
#include <stdexcept>

namespace odds {

namespace {

constexpr int kRanks = 13;
constexpr int kMaxCards = 7; // either side
constexpr double kRankChance = 1.0 / kRanks;

void CheckRank(int rank) {
    if (rank < 1 || rank > kRanks)
        throw std::invalid_argument("card rank out of 1 to 13");
}

// A hand as far as its future goes: the total with every ace at 1, whether it holds an ace
// (one of which counts 11 while that keeps it at 21 or under), how many cards, and whether
// every card so far is a seven among the first three.
struct Hand {
    int hard = 0;
    bool ace = false;
    int cards = 0;
    bool sevens = true;

    int Total() const { return ace && hard + 10 <= 21 ? hard + 10 : hard; }

    Hand Plus(int rank) const {
        return {hard + std::min(rank, 10), ace || rank == 1, cards + 1,
                sevens && rank == 7 && cards < 3};
    }
};

// The best play of every hand against one up card, each hand worked out once.
class Solver {
public:
    explicit Solver(int upRank) : dealer_(DealerFinishOf(upRank)) {}

    static bool HitOffered(const Hand& hand) {
        return hand.cards < kMaxCards && !(hand.cards == 2 && hand.Total() == 21);
    }

    // The certain payout of a hand that wins whatever the dealer holds, if it is one.
    static std::optional<double> SpecialPayout(const Hand& hand) {
        if (hand.cards == 2 && hand.Total() == 21)
            return 2; // blackjack
        if (hand.cards == 7)
            return 3;
        if (hand.cards == 6)
            return 2;
        if (hand.sevens && hand.cards == 3)
            return 2; // 7-7-7 makes 21
        return std::nullopt;
    }

    double Stand(const Hand& hand) const {
        if (const std::optional<double> payout = SpecialPayout(hand))
            return *payout;
        const int total = hand.Total();
        double value = dealer_.bust;
        for (int d = 0; d <= 21; ++d) {
            if (d < total)
                value += dealer_.total[d];
            else if (d > total)
                value -= dealer_.total[d];
        }
        return value;
    }

    double Hit(const Hand& hand) {
        double value = 0;
        for (int rank = 1; rank <= kRanks; ++rank) {
            const Hand next = hand.Plus(rank);
            value += next.Total() > 21 ? -1.0 : Best(next);
        }
        return value * kRankChance;
    }

    double Best(const Hand& hand) {
        std::optional<double>& known = best_[hand.hard][hand.ace][hand.cards][hand.sevens];
        if (!known) {
            const double stand = Stand(hand);
            known = HitOffered(hand) ? std::max(stand, Hit(hand)) : stand;
        }
        return *known;
    }

    // The mean square of the net return from the hand on, played as Best plays it.
    double Square(const Hand& hand) {
        std::optional<double>& known = square_[hand.hard][hand.ace][hand.cards][hand.sevens];
        if (!known) {
            if (HitOffered(hand) && Hit(hand) > Stand(hand)) {
                double sum = 0;
                for (int rank = 1; rank <= kRanks; ++rank) {
                    const Hand next = hand.Plus(rank);
                    sum += next.Total() > 21 ? 1.0 : Square(next);
                }
                known = sum * kRankChance;
            } else {
                known = StandSquare(hand);
            }
        }
        return *known;
    }

private:
    // The mean square of STAND's return: the special hands' payout squared, else 1 but for
    // a draw.
    double StandSquare(const Hand& hand) const {
        if (const std::optional<double> payout = SpecialPayout(hand))
            return *payout * *payout;
        return 1 - dealer_.total[static_cast<std::size_t>(hand.Total())];
    }

    DealerFinish dealer_;
    // By hard total (a live hand's is 21 at most), ace, cards and sevens.
    std::optional<double> best_[22][2][kMaxCards + 1][2];
    std::optional<double> square_[22][2][kMaxCards + 1][2];
};

} // namespace

double DealerFinish::Under17() const {
    double sum = 0;
    for (int d = 0; d < 17; ++d)
        sum += total[d];
    return sum;
}

DealerFinish DealerFinishOf(int upRank) {
    CheckRank(upRank);
    // The chance of each hand still drawing, by hard total (at most 16 while drawing) and
    // ace, carried forward one card at a time; the up card is the first.
    using Layer = std::array<std::array<double, 2>, 17>;
    Layer drawing{};
    const Hand up = Hand{}.Plus(upRank);
    drawing[up.hard][up.ace] = 1;
    DealerFinish finish;
    for (int cards = 1; cards < kMaxCards; ++cards) {
        Layer next{};
        for (int hard = 0; hard <= 16; ++hard)
            for (int ace = 0; ace < 2; ++ace) {
                const double chance = drawing[hard][ace] * kRankChance;
                if (chance == 0)
                    continue;
                for (int rank = 1; rank <= kRanks; ++rank) {
                    const Hand hand = Hand{hard, ace != 0, cards, false}.Plus(rank);
                    const int total = hand.Total();
                    if (total > 21)
                        finish.bust += chance;
                    else if (total >= 17 || hand.cards == kMaxCards)
                        finish.total[total] += chance;
                    else
                        next[hand.hard][hand.ace] += chance;
                }
            }
        drawing = next;
    }
    return finish;
}

Advice Advise(std::span<const int> playerRanks, int upRank) {
    CheckRank(upRank);
    if (playerRanks.size() < 2 || playerRanks.size() > kMaxCards)
        throw std::invalid_argument("the player holds two to seven cards");
    Hand hand;
    for (int rank : playerRanks) {
        CheckRank(rank);
        hand = hand.Plus(rank);
    }
    if (hand.Total() > 21)
        throw std::invalid_argument("the hand is over 21");

    Solver solver(upRank);
    Advice advice;
    advice.stand = solver.Stand(hand);
    if (Solver::HitOffered(hand))
        advice.hit = solver.Hit(hand);
    advice.best = advice.hit && *advice.hit > advice.stand ? Move::Hit : Move::Stand;
    int busting = 0;
    for (int rank = 1; rank <= kRanks; ++rank)
        busting += hand.Plus(rank).Total() > 21 ? 1 : 0;
    advice.bustChance = busting * kRankChance;
    return advice;
}

double BestPlayReturn() {
    double sum = 0;
    for (int up = 1; up <= kRanks; ++up) {
        Solver solver(up);
        for (int first = 1; first <= kRanks; ++first)
            for (int second = 1; second <= kRanks; ++second)
                sum += solver.Best(Hand{}.Plus(first).Plus(second));
    }
    return sum * kRankChance * kRankChance * kRankChance;
}

double BestPlayVariance() {
    double sum = 0;
    double square = 0;
    for (int up = 1; up <= kRanks; ++up) {
        Solver solver(up);
        for (int first = 1; first <= kRanks; ++first)
            for (int second = 1; second <= kRanks; ++second) {
                const Hand hand = Hand{}.Plus(first).Plus(second);
                sum += solver.Best(hand);
                square += solver.Square(hand);
            }
    }
    constexpr double kDeals = kRanks * kRanks * kRanks;
    const double mean = sum / kDeals;
    return square / kDeals - mean * mean;
}

} // namespace odds
