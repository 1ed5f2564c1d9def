#pragma once
// What the table counts for the statistics: a ledger for the hand in play (skill.h), the
// totals of this game and of all time, the bankroll after each hand of this game beside what
// best play would have made of the same stakes, and the store they are kept in across runs
// (statsstore.h). The table feeds it at BET, before each HIT and STAND, and at the
// settlement; the statistics window only reads it.
//
// A hand counts once its result is shown (or, settled but not shown yet, when the game is
// left: a new game or the close), never before: the statistics window open beside the table
// must not tell the result before the table does. A hand cut off by the end of the program
// before STAND is never counted.

#include "record/statsstore.h"
#include "rules/gamestate.h"
#include "rules/skill.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SessionStats {
public:
    // The bankroll after a hand (or at the game's start), and what it would be had every
    // stake so far been played best: the start plus the stakes' expectation, in yen.
    struct Point {
        long long bankroll = 0;
        double expected = 0;
    };

    // Counts into the store given; the all-time totals are loaded from it at once. Without
    // a store (null) nothing is kept beyond this object: all time is this object's time.
    explicit SessionStats(std::unique_ptr<StatsStore> store);

    // A new game with this bankroll: the game's totals and chart start afresh. A settled
    // hand not counted yet is counted first.
    void NewGame(long long bankroll);
    // The hand dealt: its opening cards are counted, the stake taken from `bankrollBefore`.
    void Deal(const TGameState& afterOpeningCards, int stake, long long bankrollBefore);
    // Grades the move about to be made on the state before it.
    skill::MoveGrade Decide(const TGameState& beforeMove, odds::Move chosen);
    // The hand booked (BookSettlement): its result is held until Count.
    void Settle(const TGameState& settled);
    // Counts the held hand, if there is one: the game's and all-time totals, the chart and
    // the store.
    void Count();
    // Sets the statistics to zero, in the store and here; the chart starts again from the
    // bankroll now. False when the store refused (its Problem says why).
    bool Clear(long long bankroll);
    // Saves what the store has not taken yet (at the close).
    void Flush();

    const skill::Totals& Game() const { return game_; }
    const skill::Totals& AllTime() const { return allTime_; }
    const std::vector<Point>& Chart() const { return chart_; }
    // What the store says went wrong (StatsStore::Problem); empty without a store.
    QString Problem() const;
    // The all-time totals read again from the store (a second copy may have added hands).
    void Reload();

    // Called after each change of what is counted.
    std::function<void()> OnChange;

private:
    void Changed();

    std::unique_ptr<StatsStore> store_;
    skill::HandLedger ledger_;
    long long bankrollBefore_ = 0;
    std::optional<skill::HandResult> held_;
    skill::Totals game_;
    skill::Totals allTime_;
    std::vector<Point> chart_;
};
