// The advisor beside the real table: opened from its menu item, it shows the solver's
// figures for the hand on the table and follows it; and the table plays exactly the same,
// to the pixel, the timer and the sound, whether it is open or not.

#include "rules/odds.h"
#include "table/advisor.h"
#include "table/statswindow.h"
#include "table/strategypage.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(SignedReturn, HasItsSignAndTwoDecimalsAndNoMinusZero) {
    const std::pair<double, const char*> cases[] = {
        {0.1234, "+0.12"}, {-0.3149, "\u22120.31"}, {-0.004, "0.00"}, {2.0, "+2.00"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SignedReturn(value).toStdString(), text) << value;
}

class AdvisorTest : public TableTest {
protected:
    // Lets the table run what its step posted (its news, and the advisor's).
    static void Settle() { QCoreApplication::processEvents(); }

    // Clicks the advisor's item in the help menu, as the mouse does.
    void ClickMenuItem() {
        form->KH1->popup(form->mapToGlobal(QPoint(0, 0)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form->KH1));
        QTest::mouseClick(form->KH1, Qt::LeftButton, Qt::NoModifier,
                          form->KH1->actionGeometry(form->Advice1).center());
        Settle();
    }

    TAdvisor& Advisor() {
        EXPECT_NE(form->Advisor(), nullptr);
        return *form->Advisor();
    }
    std::string Moves() { return Advisor().Label1->text().toStdString(); }
    std::string News() { return Advisor().News1->accessibleName().toStdString(); }
};

TEST_F(AdvisorTest, OpensFromItsMenuItemFollowsTheHandAndCloses) {
    OpenTable();
    EXPECT_EQ(form->Advisor(), nullptr) << "open at start";
    ClickMenuItem();
    ASSERT_TRUE(Advisor().isVisible());
    ASSERT_TRUE(form->isActiveWindow()) << "the advisor took the activation from the table";
    EXPECT_EQ(Moves(), "最善手での期待値 +1.36%");

    // Hard 16 against a ten: HIT -0.5693, STAND -0.5758; six to king bust it.
    DealHand({10, 0}, {10, 6, 3});
    Settle();
    const std::vector<int> sixteen{CardRank(GameState, 8), CardRank(GameState, 9)};
    const int up = CardRank(GameState, kFirstDealerSlot);
    EXPECT_EQ(Moves(), "★HIT \u22120.57 / STAND \u22120.58");
    EXPECT_EQ(Advisor().Label1->text(), MovesText(odds::Advise(sixteen, up)));
    EXPECT_EQ(Advisor().Label2->text().toStdString(), "次のカードでバーストする確率 61.5%");
    ASSERT_TRUE(Advisor().Chart1->Finish());
    EXPECT_EQ(Advisor().Chart1->Finish()->total, odds::DealerFinishOf(up).total);
    EXPECT_EQ(Advisor().Chart1->Finish()->bust, odds::DealerFinishOf(up).bust);
    EXPECT_EQ(News(), "アドバイザー。HIT \u22120.57、STAND \u22120.58。HIT が有利。"
                      "次のカードでバーストする確率 61.5%。ディーラーのバースト 21.2%");

    // The three makes 19: STAND.
    Hit(1);
    Settle();
    const std::vector<int> nineteen{sixteen[0], sixteen[1], 3};
    EXPECT_EQ(Advisor().Label1->text(), MovesText(odds::Advise(nineteen, up)));
    EXPECT_EQ(odds::Advise(nineteen, up).best, odds::Move::Stand);
    EXPECT_EQ(Moves().rfind("HIT", 0), 0u) << "HIT is listed first";
    EXPECT_NE(Moves().find("★STAND"), std::string::npos);

    // Once the dealer plays, the game's return again.
    Click(form->Button3);
    Settle();
    EXPECT_EQ(Moves(), "最善手での期待値 +1.36%");
    EXPECT_FALSE(Advisor().Chart1->Finish());

    Key(Qt::Key_F2);
    EXPECT_FALSE(Advisor().isVisible());
    Key(Qt::Key_F2);
    EXPECT_TRUE(Advisor().isVisible());
    ClickMenuItem();
    EXPECT_FALSE(Advisor().isVisible());
}

TEST_F(AdvisorTest, OffersStandAloneWhereTheTableDoes) {
    OpenTable();
    form->Advice1->trigger();
    DealHand({10, 0}, {11, 10}); // blackjack: STAND alone, +2
    Settle();
    EXPECT_EQ(Moves(), "★STAND +2.00");
    EXPECT_EQ(Advisor().Label2->text().toStdString(), "HIT はできません");
}

// The advisor follows every step of the hand, also those taken while the table tells a
// screen reader nothing: another window active (the record dialog, another program) or the
// table's focus in its menu bar.
TEST_F(AdvisorTest, FollowsStepsTakenWhileTheTableIsNotListenedTo) {
    QLineEdit other;
    const std::pair<const char*, std::function<void()>> elsewhere[] = {
        {"another window active",
         [&other] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         }},
        {"the focus in the menu bar",
         [this] { form->menuBar()->setFocus(Qt::MenuBarFocusReason); }},
    };
    for (const auto& [where, lookAway] : elsewhere) {
        SCOPED_TRACE(where);
        form.reset();
        GameState = TGameState{};
        OpenTable();
        form->Advice1->trigger();
        Settle();
        // Hard 16 against a ten, dealt while the player looks elsewhere.
        ArrangeDeal(Cards({10, 0}, {10, 6}));
        PlaceBet("100");
        lookAway();
        for (int card = 1; card <= 4; ++card) {
            clock.Advance(500);
            Settle();
        }
        ASSERT_EQ(GameState.CardPos, 9);
        EXPECT_EQ(Moves(), "★HIT \u22120.57 / STAND \u22120.58") << "the deal was skipped";

        // Restart (F5) from wherever the focus is: the new game's figures, not the old hand's.
        Key(Qt::Key_F5);
        Settle();
        EXPECT_EQ(Moves(), "最善手での期待値 +1.36%") << "the restart was skipped";

        // A hand settling after the player looked away.
        DealHand({10, 0}, {10, 6});
        Settle();
        ASSERT_NE(Moves(), "最善手での期待値 +1.36%");
        lookAway();
        Click(form->Button3);
        clock.RunUntilIdle();
        Settle();
        ASSERT_FALSE(GameState.ResultText.empty());
        EXPECT_EQ(Moves(), "最善手での期待値 +1.36%") << "the settled hand's figures stayed";
        other.hide();
    }
}

// The dealer's up card, as a rank, from the table's state.
int UpRank() {
    return CardRank(GameState, kFirstDealerSlot);
}

TEST_F(AdvisorTest, GradesEachMoveOpenOrClosedAndSaysWhatItCost) {
    OpenTable();
    form->Advice1->trigger();
    // Hard 19 against a ten: STAND is best by far; the HIT's two makes 21.
    DealHand({10, 0}, {10, 9, 2}, "100");
    Settle();
    EXPECT_EQ(Advisor().Label4->text(), "") << "a grade before the first move";
    const odds::Advice nineteen = odds::Advise(PlayerRanks(GameState), UpRank());
    Hit(1);
    Settle();
    const double cost = nineteen.stand - *nineteen.hit;
    const std::string said = QStringLiteral("STAND が %1 有利でした（%2円）")
                                 .arg(QString::number(cost, 'f', 2))
                                 .arg(std::llround(100 * cost))
                                 .toStdString();
    EXPECT_EQ(Advisor().Label4->text().toStdString(), said);
    EXPECT_EQ(News().rfind("アドバイザー。" + said + "。", 0), 0u) << News();

    // STAND on 21 is best; the grade stays through the dealer's play and the result.
    Click(form->Button3);
    Settle();
    EXPECT_EQ(Advisor().Label4->text().toStdString(), "STAND は最善の手でした");
    clock.RunUntilIdle();
    Settle();
    EXPECT_EQ(Advisor().Label4->text().toStdString(), "STAND は最善の手でした");
    Click(form->Button4);

    // Closed, the move is graded all the same and shown on opening; the next BET clears it.
    Key(Qt::Key_F2);
    DealHand({10, 0}, {10, 6, 10}, "30"); // hard 16 against a ten: HIT is best
    const odds::Advice sixteen = odds::Advise(PlayerRanks(GameState), UpRank());
    ASSERT_EQ(sixteen.best, odds::Move::Hit);
    Click(form->Button3);
    Key(Qt::Key_F2);
    Settle();
    // HIT −0.5693, STAND −0.5758: 0.0065 of a stake of 30 is under a yen.
    EXPECT_EQ(Advisor().Label4->text().toStdString(), "HIT が 0.01 有利でした（1円未満）");
    clock.RunUntilIdle();
    Click(form->Button4);
    DealHand({10, 0}, {10, 9});
    Settle();
    EXPECT_EQ(Advisor().Label4->text(), "");
}

TEST_F(AdvisorTest, TheSecondPageShowsTheChartForEachNumberOfCards) {
    OpenTable();
    form->Advice1->trigger();
    TAdvisor& advisor = Advisor();
    const int firstHeight = advisor.height();
    ASSERT_FALSE(advisor.Page2->Charts().size()) << "worked before it was shown";
    advisor.Pages1->setCurrentIndex(1);
    ASSERT_TRUE(advisor.Page2->isVisible());
    EXPECT_FALSE(advisor.Page1->isVisible());
    EXPECT_GT(advisor.height(), firstHeight);
    EXPECT_GE(advisor.height(), advisor.Page2->geometry().bottom()) << "the chart is cut off";

    QTableWidget& grid = *advisor.Page2->Grid1;
    const auto rowOf = [&grid](const QString& name) {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.verticalHeaderItem(row)->text() == name)
                return row;
        ADD_FAILURE() << name.toStdString();
        return 0;
    };
    const auto cell = [&grid, &rowOf](const QString& row, int upRank) {
        return grid.item(rowOf(row), upRank - 1);
    };
    // Two cards: a hard 16 hits against a ten; 7-7 hits against a 2 (a third seven pays +2).
    EXPECT_EQ(cell("ハード 16", 10)->text(), "H");
    EXPECT_EQ(cell("7-7", 2)->text(), "H*");
    EXPECT_EQ(cell("ハード 14", 2)->text(), "S");
    EXPECT_EQ(cell("7-7", 2)->data(Qt::AccessibleTextRole).toString().toStdString(),
              "7-7、表のカード 2: HIT（ハード 14 と違う手）");
    EXPECT_FALSE(grid.isRowHidden(rowOf("7-7")));

    // Five cards: a sixth card cannot bust a soft 21 and pays +2.
    advisor.Page2->Cards1->setCurrentIndex(3);
    EXPECT_EQ(advisor.Page2->ShownCards(), 5);
    EXPECT_EQ(cell("ソフト 21", 1)->text(), "H*");
    EXPECT_EQ(cell("ソフト 21", 1)->data(Qt::AccessibleTextRole).toString().toStdString(),
              "ソフト 21、表のカード A: HIT（2枚のときと違う手）");
    EXPECT_EQ(cell("ハード 9", 5)->text(), "") << "nine in five cards";
    EXPECT_TRUE(grid.isRowHidden(rowOf("7-7")));

    advisor.Pages1->setCurrentIndex(0);
    EXPECT_TRUE(advisor.Page1->isVisible());
    EXPECT_EQ(advisor.height(), firstHeight);
}

// What a test sees of the table after each step: its picture, its controls, its timers,
// the sounds played, the game's record and what it told a screen reader.
struct Step {
    QImage picture;
    std::string table;
    bool operator==(const Step&) const = default;
};

class AdvisorLeavesTheTableAlone : public AdvisorTest {
protected:
    Step Look() {
        Settle();
        std::ostringstream table;
        table << Visible() << " | focus " << FocusName() << " | active " << form->isActiveWindow()
              << " |";
        for (const TTimer* timer :
             {form->Timer1.get(), form->Timer2.get(), form->Timer3.get(), form->Timer4.get(),
              form->Timer5.get(), form->Timer6.get(), form->Timer7.get(), form->Timer8.get(),
              form->Timer9.get(), form->Timer10.get(), form->Timer11.get()})
            table << ' ' << timer->Enabled() << clock.IsArmed(*timer) << '/' << timer->Interval();
        if (const auto due = clock.NextDue())
            table << " | next in " << *due - clock.Now();
        table << " |";
        for (const TestSounds::Played& played : sounds.Take())
            table << ' ' << played.fileName << int(played.mode);
        table << " | " << GameState.Money << ' ' << GameState.Bet << ' ' << GameState.Wins << ' '
              << GameState.Losses << ' ' << GameState.ResultText << " | "
              << form->News1->accessibleName().toStdString() << " | "
              << form->TableArea->accessibleName().toStdString();
        return {form->grab().toImage(), table.str()};
    }

    // What is open beside the table.
    enum Beside { kNothing = 0, kAdvisor = 1, kChart = 2, kStatistics = 4 };

    // A new table plays one arranged hand (a hit, then the dealer draws), step by step.
    std::vector<Step> PlayHand(int beside) {
        form.reset();
        GameState = TGameState{};
        OpenTable();
        (void)sounds.Take();
        const bool withAdvisor = beside & (kAdvisor | kChart);
        if (withAdvisor)
            form->Advice1->trigger();
        if (beside & kChart)
            form->Advisor()->ShowPage(1);
        if (beside & kStatistics) {
            // It takes the activation, as the record dialog does; the player clicks the
            // table to play on.
            form->Stats1->trigger();
            form->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
            Settle();
        }
        std::vector<Step> steps{Look()};
        ArrangeDeal(Cards({10, 4}, {5, 6}));
        PlaceBet("100");
        steps.push_back(Look());
        for (int card = 1; card <= 4; ++card) {
            clock.Advance(500);
            steps.push_back(Look());
        }
        Hit(1);
        steps.push_back(Look());
        Click(form->Button3);
        steps.push_back(Look());
        while (clock.NextDue()) {
            clock.Advance(*clock.NextDue() - clock.Now());
            steps.push_back(Look());
        }
        Click(form->Button4);
        steps.push_back(Look());
        EXPECT_EQ(form->Advisor() != nullptr && form->Advisor()->isVisible(), withAdvisor);
        if (beside & kStatistics) {
            EXPECT_EQ(form->StatsWindow()->Value(0, TStatsWindow::Hands)->text(), "1");
        }
        return steps;
    }
};

TEST_F(AdvisorLeavesTheTableAlone, SameHandSamePixelsTimersSoundsAndRecord) {
    const std::vector<Step> without = PlayHand(kNothing);
    EXPECT_GT(without.size(), 9u);
    for (const int beside :
         {int{kAdvisor}, int{kChart}, int{kStatistics}, kAdvisor | kStatistics}) {
        SCOPED_TRACE("beside " + std::to_string(beside));
        const std::vector<Step> with = PlayHand(beside);
        ASSERT_EQ(with.size(), without.size());
        for (std::size_t i = 0; i < with.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            EXPECT_EQ(with[i].table, without[i].table);
            EXPECT_TRUE(with[i].picture == without[i].picture) << "the table looks different";
        }
    }
}

} // namespace
