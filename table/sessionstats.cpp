#include "table/sessionstats.h"

SessionStats::SessionStats(std::unique_ptr<StatsStore> store) : store_(std::move(store)) {
    Reload();
}

void SessionStats::NewGame(long long bankroll) {
    Count();
    game_ = skill::Totals{};
    chart_ = {{bankroll, static_cast<double>(bankroll)}};
    Changed();
}

void SessionStats::Deal(const TGameState& afterOpeningCards, int stake, long long bankrollBefore) {
    // A hand booked but not shown when the next one is dealt cannot be: the result comes
    // before NEXT. Counted all the same, rather than lost.
    Count();
    bankrollBefore_ = bankrollBefore;
    ledger_.Deal(afterOpeningCards, stake);
}

skill::MoveGrade SessionStats::Decide(const TGameState& beforeMove, odds::Move chosen) {
    return ledger_.Decide(beforeMove, chosen);
}

void SessionStats::Settle(const TGameState& settled) {
    if (!ledger_.InPlay())
        return;
    held_ = ledger_.Settle(settled, settled.Money - bankrollBefore_);
}

void SessionStats::Count() {
    if (!held_)
        return;
    const skill::HandResult hand = *held_;
    held_.reset();
    game_.Add(hand);
    const Point last = chart_.empty() ? Point{bankrollBefore_, static_cast<double>(bankrollBefore_)}
                                      : chart_.back();
    chart_.push_back({bankrollBefore_ + hand.net, last.expected + skill::ToYen(hand.expected)});
    if (store_) {
        // The add read the store under its lock: what it knows now has the hands another
        // copy added meanwhile.
        store_->AddHand(hand);
        allTime_ = store_->Known();
    } else {
        allTime_.Add(hand);
    }
    Changed();
}

bool SessionStats::Clear(long long bankroll) {
    const bool cleared = !store_ || store_->Clear();
    game_ = skill::Totals{};
    allTime_ = skill::Totals{};
    Reload();
    chart_ = {{bankroll, static_cast<double>(bankroll)}};
    Changed();
    return cleared;
}

void SessionStats::Flush() {
    Count();
    if (store_)
        store_->Flush();
}

void SessionStats::Reload() {
    if (store_)
        allTime_ = store_->Load();
}

QString SessionStats::Problem() const {
    return store_ ? store_->Problem() : QString();
}

void SessionStats::Changed() {
    if (OnChange)
        OnChange();
}
