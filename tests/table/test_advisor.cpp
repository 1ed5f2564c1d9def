// The advisor beside the real table: opened from its menu item, it shows the solver's
// figures for the hand on the table and follows it; and the table plays exactly the same,
// to the pixel, the timer and the sound, whether it is open or not.

#include "rules/odds.h"
#include "table/advisor.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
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
    const std::vector<int> sixteen{std::stoi(GameState.RankText[8]),
                                   std::stoi(GameState.RankText[9])};
    const int up = std::stoi(GameState.RankText[1]);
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

    // A new table plays one arranged hand (a hit, then the dealer draws), step by step.
    std::vector<Step> PlayHand(bool withAdvisor) {
        form.reset();
        GameState = TGameState{};
        OpenTable();
        (void)sounds.Take();
        if (withAdvisor)
            form->Advice1->trigger();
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
        return steps;
    }
};

TEST_F(AdvisorLeavesTheTableAlone, SameHandSamePixelsTimersSoundsAndRecord) {
    const std::vector<Step> without = PlayHand(false);
    const std::vector<Step> with = PlayHand(true);
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(with[i].table, without[i].table);
        EXPECT_TRUE(with[i].picture == without[i].picture) << "the table looks different";
    }
    EXPECT_GT(without.size(), 9u);
}

} // namespace
