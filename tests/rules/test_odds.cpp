// The advisor's odds against hands worked by hand, and against a plain recursion that plays
// every card sequence through the game's own rules (SoftenAces, PlayDealer, SettleHand)
// instead of the solver's model of them.

#include "table/gamestate.h"
#include "table/odds.h"
#include "table/settlement.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr double kExact = 1e-12;
// The card values a rank can give, with how many of the 13 ranks give each: the faces play
// exactly as a ten.
constexpr std::pair<int, int> kDraws[] = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1},
                                          {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 4}};

// The dealer's final totals (over 21 as 22), found by dealing every sequence of cards
// after the up card and letting PlayDealer say whether it takes one more.
std::map<int, double> DealerByPlay(int upRank) {
    std::map<int, double> finals;
    std::vector<int> ranks{upRank};
    const std::function<void(double)> deal = [&](double chance) {
        if (ranks.size() >= 2) {
            TGameState s; // slots not dealt yet hold 0: drawing one adds nothing
            for (std::size_t i = 0; i < ranks.size(); ++i)
                SetCard(s, 1 + static_cast<int>(i), 0, ranks[i]);
            s.DealerTotal = s.CardValue[1] + s.CardValue[2];
            SoftenAces(s, s.DealerTotal, 1, 2);
            s.DealerCount = 2;
            PlayDealer(s);
            if (s.DealerCount <= static_cast<int>(ranks.size())) {
                finals[std::min(s.DealerTotal, 22)] += chance;
                return;
            }
        }
        for (const auto& [rank, ways] : kDraws) {
            ranks.push_back(rank);
            deal(chance * ways / 13);
            ranks.pop_back();
        }
    };
    deal(1.0);
    return finals;
}

// Best play by recursion over the player's cards, each hand settled by SettleHand against
// each final total of the dealer.
class Reference {
public:
    explicit Reference(int upRank) : dealer_(DealerByPlay(upRank)) {}

    // The player's cards in their slots, counted as BET and HIT count them.
    static TGameState Player(const std::vector<int>& ranks) {
        TGameState s;
        for (std::size_t i = 0; i < ranks.size(); ++i)
            SetCard(s, kFirstPlayerSlot + static_cast<int>(i), 0, ranks[i]);
        s.PlayerTotal = s.CardValue[8] + s.CardValue[9];
        SoftenAces(s, s.PlayerTotal, 8, 9);
        s.CardPos = 9;
        while (s.CardPos < 7 + static_cast<int>(ranks.size())) {
            const int n = ++s.CardPos;
            s.PlayerTotal += s.CardValue[n];
            SoftenAces(s, s.PlayerTotal, kFirstPlayerSlot, n);
        }
        return s;
    }

    double Stand(const std::vector<int>& ranks) const {
        TGameState s = Player(ranks);
        double value = 0;
        for (const auto& [total, chance] : dealer_) {
            s.DealerTotal = total;
            value += chance * (SettleHand(s).returnMultiple - 1);
        }
        return value;
    }

    // As the table offers HIT: not on 21 with the opening cards, not with seven cards.
    static bool HitOffered(const std::vector<int>& ranks) {
        const TGameState s = Player(ranks);
        return s.CardPos < kLastPlayerSlot && !(s.CardPos == 9 && s.PlayerTotal == 21);
    }

    double Hit(std::vector<int> ranks) {
        double value = 0;
        for (const auto& [rank, ways] : kDraws) {
            ranks.push_back(rank);
            const double after = Player(ranks).PlayerTotal > 21 ? -1.0 : Best(ranks);
            value += after * ways / 13;
            ranks.pop_back();
        }
        return value;
    }

    double Best(const std::vector<int>& ranks) {
        const std::vector<int> key = Key(ranks);
        if (const auto known = best_.find(key); known != best_.end())
            return known->second;
        const double stand = Stand(ranks);
        const double best = HitOffered(ranks) ? std::max(stand, Hit(ranks)) : stand;
        best_.emplace(key, best);
        return best;
    }

    // The mean square of the net result from the hand on, HIT taken only where it returns
    // more than STAND.
    double Square(const std::vector<int>& ranks) {
        const std::vector<int> key = Key(ranks);
        if (const auto known = square_.find(key); known != square_.end())
            return known->second;
        const double square = SquareOf(ranks);
        square_.emplace(key, square);
        return square;
    }

private:
    // The order of the cards matters only to the three sevens, which must come first.
    static std::vector<int> Key(const std::vector<int>& ranks) {
        std::vector<int> key(ranks);
        std::sort(key.begin() + std::min<std::ptrdiff_t>(3, std::ssize(key)), key.end());
        return key;
    }

    double SquareOf(std::vector<int> ranks) {
        if (!HitOffered(ranks) || Hit(ranks) <= Stand(ranks)) {
            TGameState s = Player(ranks);
            double square = 0;
            for (const auto& [total, chance] : dealer_) {
                s.DealerTotal = total;
                const int result = SettleHand(s).returnMultiple - 1;
                square += chance * result * result;
            }
            return square;
        }
        double square = 0;
        for (const auto& [rank, ways] : kDraws) {
            ranks.push_back(rank);
            square += (Player(ranks).PlayerTotal > 21 ? 1.0 : Square(ranks)) * ways / 13;
            ranks.pop_back();
        }
        return square;
    }

    std::map<int, double> dealer_;
    std::map<std::vector<int>, double> best_;
    std::map<std::vector<int>, double> square_;
};

struct HandCase {
    const char* name;
    std::vector<int> player; // ranks, 1 ace to 13 king
    int up;
};

const HandCase kHands[] = {
    {"hard 16 against a 10", {10, 6}, 10},
    {"hard 16 against a queen", {9, 7}, 12},
    {"soft 18 against a 9", {1, 7}, 9},
    {"7-7 against a 6", {7, 7}, 6},
    {"7-7 against an ace", {7, 7}, 1},
    {"two aces against a 5", {1, 1}, 5},
    {"hard 12 against a 4", {10, 2}, 4},
    {"hard 11 against an ace", {5, 6}, 1},
    {"soft 21 by three cards against a 10", {1, 5, 5}, 10},
    {"hard 20 against a 2", {13, 10}, 2},
    {"five cards totalling 14", {2, 3, 2, 3, 4}, 10},
    {"five small cards with an ace", {1, 2, 2, 2, 2}, 7},
    {"six cards totalling 15", {2, 3, 2, 3, 2, 3}, 9},
    {"three sevens", {7, 7, 7}, 10},
    {"blackjack", {1, 13}, 1},
    {"seven cards", {2, 2, 2, 2, 3, 3, 3}, 10},
};

TEST(Advise, AgreesWithPlayingEveryCardThroughTheRules) {
    for (const HandCase& c : kHands) {
        SCOPED_TRACE(c.name);
        Reference reference(c.up);
        const odds::Advice advice = odds::Advise(c.player, c.up);
        EXPECT_NEAR(advice.stand, reference.Stand(c.player), kExact);
        ASSERT_EQ(advice.hit.has_value(), Reference::HitOffered(c.player));
        if (advice.hit) {
            EXPECT_NEAR(*advice.hit, reference.Hit(c.player), kExact);
        }
        EXPECT_NEAR(advice.BestReturn(), reference.Best(c.player), kExact);
    }
}

// Worked on paper; what paper does not settle is left empty.
TEST(Advise, HandsWorkedByHand) {
    struct Worked {
        const char* name;
        std::vector<int> player;
        int up;
        std::optional<double> stand;
        bool hitOffered;
        std::optional<double> hit;
        std::optional<odds::Move> best;
        double bust;
    };
    const Worked cases[] = {
        // Six cards win +2 standing; a seventh under 22 (ace to six, 6 in 13) wins +3.
        {"six cards totalling 15",
         {2, 3, 2, 3, 2, 3},
         9,
         2.0,
         true,
         (6 * 3.0 - 7) / 13,
         odds::Move::Stand,
         7.0 / 13},
        // A sixth card under 22 (ace to seven) wins +2 standing, better than a seventh.
        {"five cards totalling 14",
         {2, 3, 2, 3, 4},
         10,
         {},
         true,
         (7 * 2.0 - 6) / 13,
         odds::Move::Hit,
         6.0 / 13},
        {"three sevens", {7, 7, 7}, 5, 2.0, true, -1.0, odds::Move::Stand, 1.0},
        {"blackjack", {1, 10}, 10, 2.0, false, {}, odds::Move::Stand, 0.0},
        // Four aces count one each and one eleven: soft 20, and no card busts it.
        {"seven cards", {1, 1, 1, 1, 2, 2, 2}, 1, 3.0, false, {}, odds::Move::Stand, 0.0},
        {"hard 12: the ten and the faces bust", {10, 2}, 4, {}, true, {}, {}, 4.0 / 13},
        {"soft 12 cannot bust", {1, 1}, 4, {}, true, {}, odds::Move::Hit, 0.0},
    };
    for (const Worked& c : cases) {
        SCOPED_TRACE(c.name);
        const odds::Advice advice = odds::Advise(c.player, c.up);
        if (c.stand) {
            EXPECT_NEAR(advice.stand, *c.stand, kExact);
        }
        ASSERT_EQ(advice.hit.has_value(), c.hitOffered);
        if (c.hit) {
            EXPECT_NEAR(*advice.hit, *c.hit, kExact);
        }
        if (c.best) {
            EXPECT_EQ(advice.best, *c.best);
        }
        EXPECT_NEAR(advice.bustChance, c.bust, kExact);
    }
}

TEST(DealerFinishOf, AgreesWithPlayDealerForEveryUpCard) {
    for (int up = 1; up <= 13; ++up) {
        SCOPED_TRACE(up);
        const odds::DealerFinish finish = odds::DealerFinishOf(up);
        std::map<int, double> byPlay = DealerByPlay(up);
        double sum = finish.bust;
        EXPECT_NEAR(finish.bust, byPlay[22], kExact);
        for (int total = 0; total <= 21; ++total) {
            EXPECT_NEAR(finish.total[total], byPlay[total], kExact) << "total " << total;
            sum += finish.total[total];
        }
        EXPECT_NEAR(sum, 1.0, kExact);
    }
    // Under 17 only with seven cards (2-2-2-2-2-2-2, say): rare after a 2 up, and never
    // after a ten, where six more cards under 17 would need an ace counted 11.
    const odds::DealerFinish low = odds::DealerFinishOf(2);
    EXPECT_GT(low.Under17(), 0.0);
    EXPECT_LT(low.Under17(), 1e-3);
    EXPECT_EQ(odds::DealerFinishOf(10).Under17(), 0.0);
}

TEST(BestPlayReturn, AgreesWithTheRecursionOverEveryDeal) {
    double sum = 0;
    for (int up = 1; up <= 13; ++up) {
        Reference reference(up);
        for (int first = 1; first <= 13; ++first)
            for (int second = 1; second <= 13; ++second)
                sum += reference.Best({first, second});
    }
    const double reference = sum / (13.0 * 13 * 13);
    EXPECT_NEAR(odds::BestPlayReturn(), reference, 1e-10);
    // The table favours the player by about 1.36 % of the stake.
    EXPECT_NEAR(odds::BestPlayReturn(), 0.0136, 0.0001);
}

TEST(BestPlayVariance, AgreesWithTheRecursionOverEveryDeal) {
    double sum = 0;
    double square = 0;
    for (int up = 1; up <= 13; ++up) {
        Reference reference(up);
        for (int first = 1; first <= 13; ++first)
            for (int second = 1; second <= 13; ++second) {
                sum += reference.Best({first, second});
                square += reference.Square({first, second});
            }
    }
    const double deals = 13.0 * 13 * 13;
    const double mean = sum / deals;
    EXPECT_NEAR(odds::BestPlayVariance(), square / deals - mean * mean, 1e-10);
}

TEST(Advise, RefusesWhatIsNoHandInPlay) {
    const std::vector<std::vector<int>> hands = {
        {10}, {10, 10, 5}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 5}, {14, 5}};
    for (const auto& hand : hands)
        EXPECT_THROW(odds::Advise(hand, 10), std::invalid_argument);
    EXPECT_THROW(odds::Advise(std::vector<int>{10, 5}, 0), std::invalid_argument);
    EXPECT_THROW(odds::DealerFinishOf(14), std::invalid_argument);
}

} // namespace
