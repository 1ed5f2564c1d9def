#pragma once
// Skill and luck, exactly: what a hand was worth with best play from the deal, what each of
// the player's decisions cost against best play, and the rest, which is the cards' luck.
// Plain C++ and the solver's odds (odds.h); no Qt.
//
// For a hand of stake s (yen), with B(x) the best-play return of a position x (odds.h):
//   expected   = s * odds::BestPlayReturn()
//   mistakes   = the sum over the player's decisions of s * (B(x) - value of the move chosen)
//   luck       = net - expected + mistakes
// so that net = expected + luck - mistakes for every hand and, summed, for every total.
//
// Why luck has mean zero whatever the player does. Follow the hand's positions: x0 before
// the deal (B(x0) is the game's best-play return), x1 after the opening cards, then one
// position after each HIT. At a decision x the chosen move's value Q(x, move) is, by the
// solver's own recursion, exactly the expectation of what follows it: for HIT the mean of
// B over the next card (-1 for a bust), for STAND the mean result over the dealer's cards.
// Per stake, luck is then the sum of each chance step's surprise:
//   [B(x1) - B(x0)] + sum over HITs [B(x') - Q(x, HIT)] + [net/s - Q(x_last, STAND)]
// (add B(x) - Q(x, move) at each decision and subtract it again: the sum telescopes to
// net/s - B(x0) + mistakes/s). Each bracket has mean zero given everything before it,
// whichever moves the player picks from what has been seen, so their sum has mean zero
// (a sum of martingale differences): bad play shows as mistakes, never as bad luck.
//
// Amounts. net and staked are whole yen. The other amounts are kept as whole numbers of
// `Rin`, a thousandth of a yen: each decision's cost and each hand's expectation are
// rounded to the rin once, and luck is worked out from them in rin, so that every sum adds
// without drift and the identity holds exactly in rin for every hand and total. Shown()
// rounds to the yen in a way that keeps the identity exact in yen too. The 64-bit sums
// hold about 9 * 10^15 yen: millions of hands at the largest stake the bankroll allows.
//
// The variance of luck. Under best play luck = net - expected, whose variance is
// s * s * odds::BestPlayVariance(); Totals sums it over the hands so that the window can
// say whether the luck seen is within the usual band (LuckBand95).

#include "rules/gamestate.h"
#include "rules/odds.h"

#include <unordered_map>
#include <vector>

namespace skill {

// A thousandth of a yen.
using Rin = long long;
inline constexpr Rin kRinPerYen = 1000;

// An amount of yen (a double) as the nearest whole rin.
Rin ToRin(double yen);
// Rin as yen (for charts and sums that need no exactness).
double ToYen(Rin rin);
// Rin as whole yen, halves away from zero, as the yen shown are rounded.
long long RoundToYen(Rin rin);

// The grade of one HIT or STAND, worked out from the position before the move.
struct MoveGrade {
    odds::Move chosen = odds::Move::Stand;
    odds::Move best = odds::Move::Stand; // STAND on a tie, as odds::Advise
    double chosenValue = 0;              // net return per stake of the move chosen
    double bestValue = 0;                // of the best move
    double cost = 0;                     // per stake: bestValue - chosenValue, 0 for a best move
    bool counted = false; // a decision: both HIT and STAND were offered. A STAND that is the
                          // only move (blackjack, seven cards, a bust's BURST) is not one,
                          // and costs nothing.
    Rin costRin = 0;      // the cost for the hand's stake, as counted in the hand's mistakes

    // The best move, ties counting as best (cost 0).
    bool IsBest() const { return cost <= 0; }
};

// How a hand ended, by the first settlement rule that held (settlement.h).
enum class Outcome { BlackJack, Bust, SevenCards, SixCards, ThreeSeven, Win, Loss, Draw };

// Whether the outcome is a win (the four special hands are wins) or a loss (a bust is one).
bool IsWin(Outcome outcome);
bool IsLoss(Outcome outcome);

// One settled hand.
struct HandResult {
    int stake = 0;         // yen
    long long net = 0;     // yen: what the hand paid back less the stake
    Rin expected = 0;      // stake * BestPlayReturn, rounded to the rin
    Rin mistakeCost = 0;   // sum of the decisions' costRin
    int mistakes = 0;      // decisions that were not a best move
    int decisions = 0;     // counted decisions (MoveGrade::counted)
    int bestDecisions = 0; // counted decisions that took a best move
    Rin luck = 0;          // net * kRinPerYen - expected + mistakeCost, exactly
    double variance = 0;   // yen squared: stake * stake * BestPlayVariance
    Outcome outcome = Outcome::Draw;
};

// Figures in whole yen for showing, with net == expected + luck - mistakes exactly: expected
// and mistakes are rounded to the nearest yen (halves away from zero) and luck is what the
// identity leaves.
struct ShownYen {
    long long net = 0;
    long long expected = 0;
    long long luck = 0;
    long long mistakes = 0;
};

// Follows one hand from the deal to its settlement. Call Deal once the four opening cards
// are dealt and counted (CountOpeningCards), Decide before each HIT or STAND the player
// makes is applied to the state, and Settle once the hand is booked; then Deal again for
// the next hand. The ledger keeps only the hand in play: a hand never settled (the program
// closed in the middle of it) is simply dropped with the ledger, and counts nowhere.
class HandLedger {
public:
    // Starts a hand of that stake (yen, over 0) on the state's opening cards.
    void Deal(const TGameState& afterOpeningCards, int stake);
    // Grades the move the player chose on the position of the state (the player's cards
    // and the dealer's up card), adds it to the hand, and gives the grade back. Called on a
    // bust hand (the BURST button) or with no hand dealt, it grades a STAND that is not a
    // counted decision and costs nothing.
    MoveGrade Decide(const TGameState& beforeMove, odds::Move chosen);
    // Ends the hand: its outcome from the settled state (SettleHand's rule), and the net
    // yen the bankroll gained over the hand (payout less stake; what BookSettlement added
    // less the stake BET took). Afterwards the ledger holds no hand until the next Deal.
    // Without a hand in play (InPlay() false) it gives a hand of stake 0: ask InPlay first.
    HandResult Settle(const TGameState& settled, long long netYen);

    // Whether a hand is dealt and not yet settled.
    bool InPlay() const { return inPlay_; }

private:
    // The solver's advice for the position, asked once per kind of position for the
    // ledger's life (the advice depends only on the up card's value and the player's hard
    // total, ace, cards held and sevens).
    const odds::Advice& AdviceFor(const std::vector<int>& ranks, int upRank);

    bool inPlay_ = false;
    int stake_ = 0;
    std::vector<MoveGrade> grades_;
    std::unordered_map<int, odds::Advice> advice_;
};

// Everything counted over many hands. All counts and sums start at zero.
struct Totals {
    long long hands = 0;
    long long wins = 0;   // including the special hands and blackjacks
    long long losses = 0; // including busts
    long long draws = 0;
    long long busts = 0;
    long long blackJacks = 0;
    long long sevenCards = 0;
    long long sixCards = 0;
    long long threeSevens = 0;
    long long staked = 0; // yen
    long long net = 0;    // yen
    Rin expected = 0;
    Rin mistakeCost = 0;
    long long mistakes = 0;
    long long decisions = 0;
    long long bestDecisions = 0;
    Rin luck = 0;
    double varianceSum = 0; // yen squared
    long long longestWinningRun = 0;
    long long longestLosingRun = 0;
    // Hands in a row of the last kind: over 0 wins, under 0 losses, 0 after a draw (a draw
    // ends either run) or before any hand.
    long long currentRun = 0;

    void Add(const HandResult& hand);

    // Half the width of the band luck stays in 95 % of the time under best play, in yen:
    // 1.96 * sqrt(varianceSum).
    double LuckBand95() const;
    // Whether the luck seen lies within that band.
    bool LuckOrdinary() const;
    // The share of counted decisions that took a best move, 0 to 1; 1 with no decisions.
    double Accuracy() const;
    // The amounts in whole yen, the identity exact.
    ShownYen Shown() const;

    friend bool operator==(const Totals&, const Totals&) = default;
};

// A hand's amounts in whole yen, the identity exact.
ShownYen Shown(const HandResult& hand);

} // namespace skill
