/*
 * Grades each HIT or STAND against best play, then splits the settled hand's result into
 * expectation, mistakes and luck. HandLedger carries one hand: Deal opens it with its stake,
 * Decide must see the position before the move changes it, and Settle sums the grades and closes
 * it. Totals adds the resulting HandResult to its running counts. Amounts are summed in whole rin
 * and rounded to yen only for display, so rounding does not creep into the sums.
 */
#include "rules/skill.h"

#include "rules/settlement.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace skill {

namespace {

// The best-play figures, worked out once: both are pure.
double GameReturn() {
    static const double value = odds::BestPlayReturn();
    return value;
}

double GameVariance() {
    static const double value = odds::BestPlayVariance();
    return value;
}

ShownYen ShownOf(long long net, Rin expected, Rin mistakeCost) {
    ShownYen shown;
    shown.net = net;
    shown.expected = RoundToYen(expected);
    shown.mistakes = RoundToYen(mistakeCost);
    // Luck takes up the rounding. With net 100 yen, expected -1500 rin (-2 yen) and mistakes 2500
    // rin (3 yen) it shows 105, though the exact 104000 rin would round to 104; only 105 makes the
    // four figures add up.
    shown.luck = net - shown.expected + shown.mistakes;
    return shown;
}

} // namespace

long long RoundToYen(Rin rin) {
    // Integer division cuts towards zero, so negatives are mirrored: 1500 gives 2000 / 1000 = 2,
    // -1500 gives -2, and 499 gives 0.
    const Rin half = kRinPerYen / 2;
    return rin >= 0 ? (rin + half) / kRinPerYen : -((-rin + half) / kRinPerYen);
}

Rin ToRin(double yen) {
    return std::llround(yen * static_cast<double>(kRinPerYen));
}

double ToYen(Rin rin) {
    return static_cast<double>(rin) / static_cast<double>(kRinPerYen);
}

bool IsWin(Outcome outcome) {
    switch (outcome) {
    case Outcome::BlackJack:
    case Outcome::SevenCards:
    case Outcome::SixCards:
    case Outcome::ThreeSeven:
    case Outcome::Win:
        return true;
    default:
        return false;
    }
}

bool IsLoss(Outcome outcome) {
    return outcome == Outcome::Loss || outcome == Outcome::Bust;
}

const odds::Advice& HandLedger::AdviceFor(const std::vector<int>& ranks, int upRank) {
    const bool knownRanks =
        upRank >= 1 && upRank <= 13 && ranks.size() >= 2 && ranks.size() <= 7 &&
        std::all_of(ranks.begin(), ranks.end(), [](int rank) { return rank >= 1 && rank <= 13; });
    if (!knownRanks)
        throw std::invalid_argument("no hand in play");
    int hard = 0;
    bool ace = false;
    // A fourth card rules out three sevens, so longer hands share the entry of other hands with
    // the same total.
    bool sevens = ranks.size() <= 3;
    for (int rank : ranks) {
        hard += std::min(rank, 10);
        ace = ace || rank == 1;
        sevens = sevens && rank == 7;
    }
    // Packs the position into one int. Ten against 7-7 gives 10 * 32 + 14 = 334, then 668 with no
    // ace, 5346 with two cards and 10693 with the sevens bit. The hard total must stay under 32
    // and the card count under 8 or keys would collide; a hand of at most 21 that draws one card
    // reaches 31 at most.
    const int key = ((((std::min(upRank, 10) * 32 + hard) * 2 + (ace ? 1 : 0)) * 8 +
                      static_cast<int>(ranks.size())) *
                     2) +
                    (sevens ? 1 : 0);
    const auto known = advice_.find(key);
    if (known != advice_.end())
        return known->second;
    // Throws for what is no hand in play, before anything is kept.
    return advice_.emplace(key, odds::Advise(ranks, upRank)).first->second;
}

void HandLedger::Deal(const TGameState& afterOpeningCards, int stake) {
    (void)afterOpeningCards; // the cards are read at each decision
    inPlay_ = true;
    stake_ = stake;
    grades_.clear();
}

MoveGrade HandLedger::Decide(const TGameState& beforeMove, odds::Move chosen) {
    MoveGrade grade;
    grade.chosen = chosen;
    if (!inPlay_)
        return grade;
    odds::Advice advice;
    try {
        advice = AdviceFor(PlayerRanks(beforeMove), CardRank(beforeMove, kFirstDealerSlot));
    } catch (const std::invalid_argument&) {
        // A bust hand, or no hand: only STAND (BURST) is left, and it decides nothing.
        return grade;
    }
    grade.best = advice.best;
    grade.bestValue = advice.BestReturn();
    if (!advice.hit) {
        // STAND is the only move.
        grade.chosenValue = advice.stand;
        // Kept with the hand but not counted, so Settle passes over it.
        grades_.push_back(grade);
        return grade;
    }
    grade.counted = true;
    grade.chosenValue = chosen == odds::Move::Hit ? *advice.hit : advice.stand;
    // Never below zero, so a rounding difference in the doubles cannot turn a best move into a
    // negative cost.
    grade.cost = std::max(0.0, grade.bestValue - grade.chosenValue);
    // Rounded here once: a cost of 0.05 at stake 100 is 5 yen, or 5000 rin. A cost too small for
    // one rin adds 0 to the sum, yet Settle still counts the move as a mistake.
    grade.costRin = ToRin(grade.cost * stake_);
    grades_.push_back(grade);
    return grade;
}

HandResult HandLedger::Settle(const TGameState& settled, long long netYen) {
    HandResult hand;
    hand.stake = stake_;
    hand.net = netYen;
    hand.expected = ToRin(GameReturn() * stake_);
    for (const MoveGrade& grade : grades_) {
        if (!grade.counted)
            continue;
        ++hand.decisions;
        if (grade.IsBest()) {
            ++hand.bestDecisions;
        } else {
            ++hand.mistakes;
            hand.mistakeCost += grade.costRin;
        }
    }
    // Net +100 yen, expected -2000 rin and mistakes of 5000 rin leave 100000 + 2000 + 5000 =
    // 107000 rin of luck.
    hand.luck = hand.net * kRinPerYen - hand.expected + hand.mistakeCost;
    hand.variance = static_cast<double>(stake_) * static_cast<double>(stake_) * GameVariance();

    // The result text tells the rules apart, so a new text in SettleHand needs a branch here or it
    // is filed as a loss. Bust and lower total share one text, and the player's total separates
    // them.
    const std::string text = SettleHand(settled).resultText;
    if (text == kBlackJack)
        hand.outcome = Outcome::BlackJack;
    else if (text == kSevenCards)
        hand.outcome = Outcome::SevenCards;
    else if (text == kSixCards)
        hand.outcome = Outcome::SixCards;
    else if (text == kThreeSeven)
        hand.outcome = Outcome::ThreeSeven;
    else if (text == kWin)
        hand.outcome = Outcome::Win;
    else if (text == kDraw)
        hand.outcome = Outcome::Draw;
    else
        hand.outcome = settled.PlayerTotal > 21 ? Outcome::Bust : Outcome::Loss;

    // Only the hand is dropped; the cached advice stays for later hands.
    inPlay_ = false;
    grades_.clear();
    return hand;
}

void Totals::Add(const HandResult& hand) {
    ++hands;
    if (IsWin(hand.outcome)) {
        ++wins;
        // A win after three losses takes the run from -3 straight to 1.
        currentRun = currentRun > 0 ? currentRun + 1 : 1;
        longestWinningRun = std::max(longestWinningRun, currentRun);
    } else if (IsLoss(hand.outcome)) {
        ++losses;
        currentRun = currentRun < 0 ? currentRun - 1 : -1;
        longestLosingRun = std::max(longestLosingRun, -currentRun);
    } else {
        ++draws;
        currentRun = 0;
    }
    switch (hand.outcome) {
    case Outcome::Bust:
        ++busts;
        break;
    case Outcome::BlackJack:
        ++blackJacks;
        break;
    case Outcome::SevenCards:
        ++sevenCards;
        break;
    case Outcome::SixCards:
        ++sixCards;
        break;
    case Outcome::ThreeSeven:
        ++threeSevens;
        break;
    default:
        break;
    }
    staked += hand.stake;
    net += hand.net;
    expected += hand.expected;
    mistakeCost += hand.mistakeCost;
    mistakes += hand.mistakes;
    decisions += hand.decisions;
    bestDecisions += hand.bestDecisions;
    luck += hand.luck;
    varianceSum += hand.variance;
}

double Totals::LuckBand95() const {
    // The variances of the hands are added before the root is taken: a sum of 10000 square yen
    // gives a deviation of 100 yen and a band of 196.
    return 1.96 * std::sqrt(varianceSum);
}

bool Totals::LuckOrdinary() const {
    return std::abs(ToYen(luck)) <= LuckBand95();
}

double Totals::Accuracy() const {
    return decisions == 0 ? 1.0
                          : static_cast<double>(bestDecisions) / static_cast<double>(decisions);
}

ShownYen Totals::Shown() const {
    return ShownOf(net, expected, mistakeCost);
}

ShownYen Shown(const HandResult& hand) {
    return ShownOf(hand.net, hand.expected, hand.mistakeCost);
}

} // namespace skill
