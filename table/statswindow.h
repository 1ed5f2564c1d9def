#pragma once
// The statistics window (記録 → 統計): this game and all time side by side, the result of
// each split into what best play would have made, the luck of the cards and the cost of
// the player's mistakes (実際 = 期待値 + 運 − ミス, exact to the yen as shown), whether the
// luck seen is ordinary, the share of best moves, and a chart of this game's bankroll
// beside what best play would have made of the same stakes. Modeless, like the record
// dialog; it reads the table's statistics (sessionstats.h) and changes nothing of the game.
// Its one action, 統計クリア, sets the statistics to zero after a question; the record is
// not touched.

#include "platform/dialogwindow.h"
#include "table/sessionstats.h"

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

class QLabel;
class QPushButton;

// Whole yen with thousands separators and the unit: "1,210円" (English "¥1,210").
QString YenText(long long yen);
// The same with a sign: "+120円", "−340円" (a minus sign), "0円"; English "+¥120", "−¥340".
QString SignedYenText(long long yen);
// The identity in yen: "実際 +120円 = 期待値 +14円 + 運 +306円 − ミス 200円".
QString IdentityText(const skill::ShownYen& shown);
// The luck and its 95 % band: "運: −340円（95%の範囲 ±1,210円、普通の範囲内）"; with no hand
// counted, "運: 0円（まだ勝負がありません）".
QString LuckText(const skill::Totals& totals);
// The share of best moves: "92.3%（26回中24回）"; "—（判断なし）" with no decision.
QString AccuracyText(const skill::Totals& totals);

// This game's bankroll after each hand and the best-play expectation beside it, as lines.
class TBankrollChart : public QWidget {
    Q_OBJECT
public:
    explicit TBankrollChart(QWidget* parent = nullptr);
    void SetPoints(const std::vector<SessionStats::Point>& points);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<SessionStats::Point> points_;
};

class TStatsWindow : public TDialogWindow {
    Q_OBJECT
public:
    // The rows of the two columns, top to bottom.
    enum Figure {
        Hands,
        Wins,
        Losses,
        Draws,
        Busts,
        BlackJacks,
        SevenCards,
        SixCards,
        ThreeSevens,
        Staked,
        Net,
        Expected,
        Luck,
        Mistakes,
        Accuracy,
        WinningRun,
        LosingRun,
        kFigures
    };

    explicit TStatsWindow(SessionStats& stats, QWidget* parent = nullptr);

    // Shows the figures as they stand now.
    void Refresh();
    // Asks whether to clear the statistics and, on yes, clears them (Button1's click).
    void Button1Click();

    // The figure shown for a column: 0 this game, 1 all time.
    QLabel* Value(int column, Figure figure) const { return values_.at(column).at(figure); }
    QLabel* Identity1 = nullptr; // this game: 実際 = 期待値 + 運 − ミス
    QLabel* Identity2 = nullptr; // all time
    QLabel* Luck1 = nullptr;     // this game's luck and its band
    QLabel* Luck2 = nullptr;     // all time
    TBankrollChart* Chart1 = nullptr;
    QLabel* Problem1 = nullptr;     // what the store says went wrong; hidden when nothing did
    QPushButton* Button1 = nullptr; // "統計クリア(&K)"

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowColumn(int column, const skill::Totals& totals);

    SessionStats& stats_;
    std::array<std::array<QLabel*, kFigures>, 2> values_{};
};
