#pragma once
// The advisor: a modeless window beside the table with what the exact odds (odds.h) say of
// the hand in play. While the player decides it shows what HIT and STAND are each worth
// (net, per stake, with best play afterwards), the better one marked, the chance that the
// next card busts, and where the dealer will stop given the up card, as a bar chart; at
// other times the return of the whole game with best play.
//
// It reads only what the table shows (the dealer's up card and the player's cards) and
// writes nothing of the game: the table is the same whether it is open or closed. It is
// shown without taking the activation from the table, so that the table's keys and news go
// on as before. What it shows is also said: each change is told on its own news line while
// it is open, as the table tells its steps.

#include "platform/dialogwindow.h"
#include "rules/gamestate.h"
#include "rules/odds.h"
#include "rules/skill.h"
#include "table/spoken.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <optional>

class QTabBar;
class TNewsLine;
class TStrategyPage;

// A return per stake with its sign and two decimals: "+0.12", "−0.31" (a minus sign), "0.00".
QString SignedReturn(double value);
// A chance as a percentage with one decimal: "38.5%".
QString PercentText(double chance);
// The two moves, the better marked with a star: "★HIT +0.12 / STAND −0.31"; where HIT is not
// offered, STAND alone.
QString MovesText(const odds::Advice& advice);

// What the last move cost against the best one: "STAND が 0.12 有利でした（12円）", or
// "HIT は最善の手でした"; empty for a STAND that was the only move.
QString GradeText(const skill::MoveGrade& grade);

// The dealer's final totals as horizontal bars: 17 to 21 and bust.
class TDealerChart : public QWidget {
    Q_OBJECT
public:
    explicit TDealerChart(QWidget* parent = nullptr);
    // The bars to draw; none (an empty chart) without a finish.
    void SetFinish(const std::optional<odds::DealerFinish>& finish);
    const std::optional<odds::DealerFinish>& Finish() const { return finish_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<odds::DealerFinish> finish_;
};

class TAdvisor : public TDialogWindow {
    Q_OBJECT
public:
    explicit TAdvisor(QWidget* parent = nullptr);

    // Shows what the odds say of the table as it stands: its stage, and the cards of the
    // state that it shows at that stage.
    void Follow(TableStage stage, const TGameState& state);
    // The grade of the hand's last HIT or STAND, shown from the next Follow on (and said with
    // it); none before the hand's first move.
    void SetLastMove(const std::optional<skill::MoveGrade>& grade);

    // Shows the page: 0 the hand in play, 1 the strategy chart. The window takes the page's
    // height.
    void ShowPage(int page);

    QTabBar* Pages1 = nullptr;      // "この手", "戦略表"
    QWidget* Page1 = nullptr;       // the hand in play
    TStrategyPage* Page2 = nullptr; // the strategy chart
    QLabel* Label1 = nullptr;       // the moves, or the game's return between decisions
    QLabel* Label2 = nullptr;       // the bust chance, or what the return is counted in
    QLabel* Label3 = nullptr;       // the chart's caption, with the up card
    TDealerChart* Chart1 = nullptr; // the dealer's final totals
    QLabel* Label4 = nullptr;       // what the last move cost
    TNewsLine* News1 = nullptr;     // what changed, for screen readers

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Everything shown, said in one breath.
    QString Summary() const;
    void Announce();

    double gameReturn_ = 0;
    // The advice shown, while the player decides.
    std::optional<odds::Advice> advice_;
    QString told_;
};
