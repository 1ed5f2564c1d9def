// The statistics window beside the real table: hands played with known moves give the
// counts, the result, the best-play expectation, the mistakes and the accuracy that the test
// works out for itself from the solver, the identity holds to the yen as shown, and what is
// counted is kept in its own store (a temporary state folder), apart from the record.

#include "record/statsstore.h"
#include "rules/odds.h"
#include "rules/settlement.h"
#include "table/sessionstats.h"
#include "table/statswindow.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The player's move for the cards on the table, given the solver's advice for them.
using Strategy = std::function<odds::Move(int playerTotal, const odds::Advice& advice)>;

const Strategy kAlwaysStand = [](int, const odds::Advice&) { return odds::Move::Stand; };
const Strategy kSolver = [](int, const odds::Advice& advice) { return advice.best; };
// Deliberately poor: hits up to 18 whatever the dealer shows.
const Strategy kHitTo19 = [](int total, const odds::Advice&) {
    return total < 19 ? odds::Move::Hit : odds::Move::Stand;
};

// What the test counts for itself over the hands it plays.
struct Tally {
    long long hands = 0, wins = 0, losses = 0, draws = 0, busts = 0, staked = 0, net = 0;
    long long decisions = 0, best = 0, mistakes = 0;
    double expected = 0; // yen
    double cost = 0;     // yen
};

// A yen figure as the window shows it ("+1,210円", "−340円") back to a number.
long long YenOf(const QString& text) {
    QString digits = text;
    digits.remove(QLatin1Char(',')).remove(QStringLiteral("円")).remove(QLatin1Char('+'));
    digits.replace(QChar(0x2212), QLatin1Char('-'));
    bool ok = false;
    const long long value = digits.toLongLong(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

class StatisticsTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        oldStateHome_ = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", QFile::encodeName(state_.path()));
    }
    void TearDown() override {
        TableTest::TearDown();
        qputenv("XDG_STATE_HOME", oldStateHome_);
    }

    QString StatsFile() const { return state_.filePath("BJ/statistics.ini"); }
    // What the store holds now, read by a store of its own.
    skill::Totals Stored() const { return StatsStore(StatsFile()).Load(); }

    // Plays one hand from the stake to NEXT, each decision the strategy's, and counts it.
    void PlayHand(const Strategy& strategy, int stake, std::uint32_t timeOfDay, Tally& tally) {
        clock.SetTimeOfDay(timeOfDay);
        const long long before = GameState.Money;
        PlaceBet(QString::number(stake));
        ASSERT_EQ(Visible(), "Label8");
        clock.Advance(2000);
        while (form->Button2->isVisible()) {
            const odds::Advice advice =
                odds::Advise(PlayerRanks(GameState), CardRank(GameState, kFirstDealerSlot));
            const odds::Move move = strategy(GameState.PlayerTotal, advice);
            const double chosen = move == odds::Move::Hit ? *advice.hit : advice.stand;
            ++tally.decisions;
            if (chosen >= advice.BestReturn()) {
                ++tally.best;
            } else {
                ++tally.mistakes;
                tally.cost += stake * (advice.BestReturn() - chosen);
            }
            Click(move == odds::Move::Hit ? form->Button2 : form->Button3);
        }
        if (form->Button3->isVisible()) // STAND alone, or BURST: no decision
            Click(form->Button3);
        clock.RunUntilIdle();
        ++tally.hands;
        tally.staked += stake;
        tally.expected += stake * odds::BestPlayReturn();
        tally.net += GameState.Money - before;
        if (GameState.ResultText == kLose)
            ++tally.losses;
        else if (GameState.ResultText == kDraw)
            ++tally.draws;
        else
            ++tally.wins;
        if (GameState.PlayerTotal > 21)
            ++tally.busts;
        ASSERT_TRUE(form->Button4->isVisible()) << "the game is over";
        Click(form->Button4);
    }

    Tally PlayHands(const Strategy& strategy, int hands) {
        Tally tally;
        const int stakes[] = {10, 25, 7, 13};
        for (int i = 0; i < hands && !HasFatalFailure(); ++i)
            PlayHand(strategy, stakes[i % 4], 3'600'000 + 7'919 * static_cast<std::uint32_t>(i),
                     tally);
        return tally;
    }

    TStatsWindow& OpenStats() {
        form->Stats1->trigger();
        EXPECT_NE(form->StatsWindow(), nullptr);
        return *form->StatsWindow();
    }

    std::string Shown(int column, TStatsWindow::Figure figure) {
        return form->StatsWindow()->Value(column, figure)->text().toStdString();
    }

    // The column's figures agree with what the test counted.
    void ExpectColumn(int column, const Tally& tally) {
        using F = TStatsWindow;
        const std::pair<F::Figure, long long> counts[] = {
            {F::Hands, tally.hands}, {F::Wins, tally.wins},   {F::Losses, tally.losses},
            {F::Draws, tally.draws}, {F::Busts, tally.busts},
        };
        for (const auto& [figure, count] : counts)
            EXPECT_EQ(Shown(column, figure), std::to_string(count)) << "figure " << figure;
        TStatsWindow& window = *form->StatsWindow();
        EXPECT_EQ(YenOf(window.Value(column, F::Staked)->text()), tally.staked);
        EXPECT_EQ(YenOf(window.Value(column, F::Net)->text()), tally.net);
        EXPECT_EQ(YenOf(window.Value(column, F::Expected)->text()), std::llround(tally.expected));
        EXPECT_EQ(Shown(column, F::Mistakes),
                  (QString::number(tally.mistakes) + "回 " + YenText(std::llround(tally.cost)))
                      .toStdString());
        const QString accuracy = QStringLiteral("%1%（%2回中%3回）")
                                     .arg(QString::number(100.0 * static_cast<double>(tally.best) /
                                                              static_cast<double>(tally.decisions),
                                                          'f', 1))
                                     .arg(tally.decisions)
                                     .arg(tally.best);
        EXPECT_EQ(Shown(column, F::Accuracy), accuracy.toStdString());

        // The identity, to the yen as shown: in the column and written out.
        const long long net = YenOf(window.Value(column, F::Net)->text());
        const long long expected = YenOf(window.Value(column, F::Expected)->text());
        const long long luck = YenOf(window.Value(column, F::Luck)->text());
        const long long mistakes = std::llround(tally.cost);
        EXPECT_EQ(net, expected + luck - mistakes);
        const QString identity = (column == 0 ? window.Identity1 : window.Identity2)->text();
        const QRegularExpression written(
            QStringLiteral("実際 (\\S+) = 期待値 (\\S+) \\+ 運 (\\S+) − ミス (\\S+)$"));
        const QRegularExpressionMatch match = written.match(identity);
        ASSERT_TRUE(match.hasMatch()) << identity.toStdString();
        EXPECT_EQ(YenOf(match.captured(1)), net);
        EXPECT_EQ(YenOf(match.captured(2)), expected);
        EXPECT_EQ(YenOf(match.captured(3)), luck);
        EXPECT_EQ(YenOf(match.captured(4)), mistakes);
    }

    QTemporaryDir state_;
    StoreFolder record_;

private:
    QByteArray oldStateHome_;
};

TEST_F(StatisticsTest, HandsWithKnownMovesGiveTheFiguresWorkedFromTheSolver) {
    const std::pair<const char*, const Strategy*> strategies[] = {{"always STAND", &kAlwaysStand},
                                                                  {"the solver's moves", &kSolver},
                                                                  {"HIT up to 18", &kHitTo19}};
    for (const auto& [name, strategy] : strategies) {
        SCOPED_TRACE(name);
        form.reset();
        GameState = TGameState{};
        ASSERT_TRUE(QFile::remove(StatsFile()) || !QFile::exists(StatsFile()));
        OpenTable();
        const Tally tally = PlayHands(*strategy, 40);
        ASSERT_FALSE(HasFatalFailure());
        OpenStats();
        ExpectColumn(0, tally); // this game
        ExpectColumn(1, tally); // all time: a fresh store
        if (strategy == &kSolver)
            EXPECT_EQ(tally.mistakes, 0);
        else
            EXPECT_GT(tally.mistakes, 0) << "the strategy made no mistake to count";
        const skill::Totals stored = Stored();
        EXPECT_EQ(stored.hands, tally.hands);
        EXPECT_EQ(stored.net, tally.net);
        form->StatsWindow()->close();
    }
}

TEST_F(StatisticsTest, AllTimeGoesOnAcrossGamesAndRunsThisGameStartsAfresh) {
    OpenTable();
    const Tally first = PlayHands(kAlwaysStand, 3);
    TStatsWindow& window = OpenStats();
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "3");
    form->Repeat1->trigger(); // a new game
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "0");
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "3");
    EXPECT_EQ(form->Statistics().Chart().size(), 1u) << "the chart did not start again";
    (void)window;

    // A new run reads what the last one kept.
    form.reset();
    GameState = TGameState{};
    OpenTable();
    OpenStats();
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "0");
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "3");
    EXPECT_EQ(YenOf(form->StatsWindow()->Value(1, TStatsWindow::Net)->text()), first.net);
}

TEST_F(StatisticsTest, AllTimeHasTheHandsOfAnotherCopyPlayingAtOnce) {
    OpenTable();
    OpenStats();
    form->activateWindow();
    PlayHands(kAlwaysStand, 1);
    // Another copy of the game settles a hand of 40 yen won.
    skill::HandResult other;
    other.stake = 40;
    other.net = 40;
    other.outcome = skill::Outcome::Win;
    ASSERT_TRUE(StatsStore(StatsFile()).AddHand(other));
    PlayHands(kAlwaysStand, 1);
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "2");
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "3");
    EXPECT_EQ(Stored().hands, 3);
}

TEST_F(StatisticsTest, AHandCountsWhenItsResultIsShownAndNotWhileInPlay) {
    OpenTable();
    TStatsWindow& window = OpenStats();
    form->activateWindow();
    DealHand({10, 7}, {10, 8}, "50"); // 18 against 17: a win
    Click(form->Button3);
    clock.Advance(*clock.NextDue() - clock.Now()); // the hole card turns
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "0") << "the window told the result first";
    clock.RunUntilIdle();
    EXPECT_EQ(GameState.ResultText, kWin);
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "1");
    EXPECT_EQ(Shown(0, TStatsWindow::Wins), "1");
    EXPECT_EQ(Stored().hands, 1);
    // The chart: from the start to the win, best play's expectation beside it.
    const auto& chart = form->Statistics().Chart();
    ASSERT_EQ(chart.size(), 2u);
    EXPECT_EQ(chart[0].bankroll, 500);
    EXPECT_EQ(chart[1].bankroll, 550);
    EXPECT_NEAR(chart[1].expected, 500 + 50 * odds::BestPlayReturn(), 1e-3);
    EXPECT_NE(window.Chart1->accessibleDescription().indexOf("550円"), -1)
        << window.Chart1->accessibleDescription().toStdString();
    Click(form->Button4);

    // Closed in the middle of a hand: not counted.
    DealHand({10, 7}, {10, 2}, "50");
    Hit(1);
    form->close();
    EXPECT_EQ(Stored().hands, 1);

    // Closed after STAND, the result booked but not yet shown: counted, as in the record.
    form.reset();
    GameState = TGameState{};
    OpenTable();
    DealHand({10, 7}, {10, 8}, "50");
    Click(form->Button3);
    form->close();
    EXPECT_EQ(Stored().hands, 2);
}

TEST_F(StatisticsTest, ClearingAsksAndClearsTheStatisticsAlone) {
    record_.WriteRecord("800", "4", "2", "2026/12/28 10:55:48");
    const QByteArray record = record_.RecordBytes();
    OpenTable();
    PlayHands(kAlwaysStand, 2);
    TStatsWindow& window = OpenStats();
    ErrorBoxCatcher boxes;
    boxes.SetAnswer(QString("いいえ(&N)"));
    window.Button1->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(),
              "統計をクリアしますか？\n最高記録はそのままです。");
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "2");
    EXPECT_EQ(Stored().hands, 2);

    boxes.SetAnswer(QString("はい(&Y)"));
    window.Button1->click();
    EXPECT_EQ(Shown(0, TStatsWindow::Hands), "0");
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "0");
    EXPECT_EQ(Stored().hands, 0);
    EXPECT_EQ(record_.RecordBytes(), record) << "the record was touched";
    EXPECT_EQ(GameState.Money, form->Label7->text().toInt()) << "the game was touched";
}

TEST_F(StatisticsTest, ADamagedStoreIsSaidInTheWindowAndCountingStartsAfresh) {
    record_.WriteRecord("800", "4", "2", "2026/12/28 10:55:48");
    const QByteArray record = record_.RecordBytes();
    QDir().mkpath(state_.filePath("BJ"));
    QFile damaged(StatsFile());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("[Statistics]\nhands=twelve\n");
    damaged.close();
    OpenTable();
    TStatsWindow& window = OpenStats();
    EXPECT_TRUE(window.Problem1->isVisible());
    EXPECT_NE(window.Problem1->text().indexOf("statistics.ini.damaged"), -1)
        << window.Problem1->text().toStdString();
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "0");
    form->activateWindow();
    PlayHands(kAlwaysStand, 1);
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "1");
    EXPECT_EQ(record_.RecordBytes(), record);
}

TEST_F(StatisticsTest, AStoreThatCannotBeWrittenIsSaidAndTheGameGoesOn) {
    // A plain file where the statistics' folder should be.
    QFile blocker(state_.filePath("BJ"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    OpenTable();
    TStatsWindow& window = OpenStats();
    form->activateWindow();
    const Tally tally = PlayHands(kAlwaysStand, 2);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(window.Problem1->isVisible());
    EXPECT_TRUE(window.Problem1->text().startsWith("統計を保存できませんでした"))
        << window.Problem1->text().toStdString();
    // The hands are counted all the same, and held for the next try.
    ExpectColumn(0, tally);
    EXPECT_EQ(Shown(1, TStatsWindow::Hands), "2");
    EXPECT_EQ(Visible(), kBetting);
}

TEST_F(StatisticsTest, AScreenReaderHearsEveryFigureWithWhatItIs) {
    OpenTable();
    PlayHands(kHitTo19, 4);
    TStatsWindow& window = OpenStats();
    for (int column = 0; column < 2; ++column)
        for (int figure = 0; figure < TStatsWindow::kFigures; ++figure) {
            const QLabel* value = window.Value(column, TStatsWindow::Figure(figure));
            const QString name = value->accessibleName();
            EXPECT_TRUE(name.startsWith(column == 0 ? "このゲームの" : "通算の"))
                << name.toStdString();
            EXPECT_NE(name.indexOf(value->text()), -1) << name.toStdString();
        }
    EXPECT_EQ(window.Value(0, TStatsWindow::Wins)->accessibleName().toStdString(),
              "このゲームの勝ち " + Shown(0, TStatsWindow::Wins) + "回");
    // The lines of text are labels: a screen reader reads their text.
    EXPECT_TRUE(window.Luck1->text().startsWith("このゲームの運: "));
    EXPECT_NE(window.Luck1->text().indexOf("95%の範囲 ±"), -1);
}

// The topmost and bottommost rows of the chart where the bankroll's line is drawn.
std::pair<int, int> BankrollRows(const TBankrollChart& chart) {
    const QImage image = const_cast<TBankrollChart&>(chart).grab().toImage();
    int top = image.height();
    int bottom = -1;
    // Below the legend, whose stroke has the line's colour too.
    for (int y = chart.fontMetrics().height() + 8; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(10, 36, 106)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {top, bottom};
}

TEST(BankrollChart, ALongGameKeepsEveryPeakAndTrough) {
    // Flat at 1,000 yen but for one lucky and one unlucky hand: 10,000 hands on a few
    // hundred pixels must reach as high and as low as 100 hands, each drawn point by point.
    // The two hands lie inside their pixel columns, not at their edges.
    const auto game = [](std::size_t hands, std::size_t lucky, std::size_t unlucky) {
        std::vector<SessionStats::Point> points(hands + 1, {1000, 1000.0});
        points[lucky].bankroll = 5000;
        points[unlucky].bankroll = 0;
        return points;
    };
    TBankrollChart few;
    few.resize(400, 120);
    few.SetPoints(game(100, 30, 60));
    TBankrollChart many;
    many.resize(400, 120);
    many.SetPoints(game(10'000, 3'007, 6'011));
    const std::pair<int, int> rows = BankrollRows(few);
    EXPECT_LT(rows.first, 30);
    EXPECT_EQ(BankrollRows(many), rows);
}

TEST(StatisticsTexts, YenLuckAndAccuracyAreWrittenOut) {
    EXPECT_EQ(SignedYenText(-1210).toStdString(), "\u22121,210円");
    EXPECT_EQ(SignedYenText(0).toStdString(), "0円");
    EXPECT_EQ(SignedYenText(1234567).toStdString(), "+1,234,567円");
    skill::Totals none;
    EXPECT_EQ(LuckText(none).toStdString(), "運: 0円（まだ勝負がありません）");
    EXPECT_EQ(AccuracyText(none).toStdString(), "—（判断なし）");

    // A band of ±1,210 yen: 1.96 * sqrt(v) = 1210.
    const double variance = std::pow(1210 / 1.96, 2);
    const struct {
        long long luckYen;
        const char* text;
    } cases[] = {
        {-340, "運: \u2212340円（95%の範囲 ±1,210円、普通の範囲内）"},
        {1500, "運: +1,500円（95%の範囲 ±1,210円、普通より良い）"},
        {-1500, "運: \u22121,500円（95%の範囲 ±1,210円、普通より悪い）"},
    };
    for (const auto& c : cases) {
        skill::Totals totals;
        totals.hands = 100;
        totals.varianceSum = variance;
        totals.net = c.luckYen;
        totals.luck = c.luckYen * skill::kRinPerYen;
        EXPECT_EQ(LuckText(totals).toStdString(), c.text);
    }
}

} // namespace
