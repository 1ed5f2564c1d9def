#pragma once
// The advisor's second page: this table's strategy chart (strategy.h), one chart for each
// number of cards held, chosen on a tab. The charts are worked from the odds the first time
// the page is shown, not before: a player who never looks at them never waits for them.
//
// Each cell says the best move, H (HIT) or S (STAND); a cell whose move differs from the
// two-card chart's is marked with a star and drawn in red; a hand that cannot hold that many
// cards is left empty. A screen reader reads each cell in full: the hand, the up card and
// the move.

#include "rules/strategy.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QTabBar;
class QTableWidget;

// How a cell is shown: "H", "S", "S" for STAND alone (blackjack), with "*" where it differs
// from the two-card chart; "" without a hand.
QString CellText(const strategy::Cell& cell);
// How a screen reader reads it: "ハード 16、表のカード 10: HIT（2枚のときと違う手）".
QString SpokenCell(const strategy::Row& row, int upRank, const strategy::Cell& cell);
// The row's heading: "ハード 16", "ソフト 18", "7-7".
QString RowName(strategy::Kind kind, int total);

class TStrategyPage : public QWidget {
    Q_OBJECT
public:
    explicit TStrategyPage(QWidget* parent = nullptr);

    // Shows the chart for that many cards held, 2 to 6 (working the charts first if they
    // are not yet).
    void ShowCards(int cards);
    int ShownCards() const { return shownCards_; }
    // The charts, once worked (empty before the page was first shown).
    const std::vector<strategy::Chart>& Charts() const { return charts_; }

    QTabBar* Cards1 = nullptr;     // "2枚" to "6枚"
    QTableWidget* Grid1 = nullptr; // the chart: hands down, up cards across
    QLabel* Label1 = nullptr;      // what the letters and the marks mean

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Fill();

    std::vector<strategy::Chart> charts_;
    int shownCards_ = strategy::kFewestCards;
};
