// Playing hands through the table: HIT, STAND with the dealer's play, settlement and the
// result step.

#include "rules/settlement.h"
#include "tests/support/settlements/settlementcases.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <limits>

namespace {

// Plays whole hands by clicking HIT, STAND and NEXT, and checks what the table shows against what
// GameState holds. DealHand() brings a chosen hand up to the player's decision; HIT then counts
// its card at once, and STAND plays the dealer out and settles the money at once. What follows on
// the clock is display: the dealer's cards turn up one by one, then the result step writes the
// message, totals and bankroll. So the state can be read right after STAND, but the labels need
// the clock advanced first.
class HandTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

const QRect kStandNormal(424, 216, 81, 25);
const QRect kStandCentred(360, 216, 113, 25);

struct HitCase {
    const char* name;
    std::vector<int> player; // the two opening cards, then the hits
    const char* total;       // Label4 after the last hit
    const char* visible;
    const char* standCaption;
    QRect standGeometry;
};

// An ace drops from 11 to 1 when the total passes 21: ace, 6 and ten make 27, which becomes 17.
// HIT goes away after a bust or once the seventh card fills slot 14, but stays on a 21 reached by
// hitting, unlike a 21 in the two opening cards.
TEST_F(HandTest, HitCountsTheNextCardAtOnce) {
    // clang-format off
    const HitCase cases[] = {
        {"ace and 6, a ten softens the ace",           {11, 6, 10},            "17", "Label8 Button2 Button3", "STAND(&S)", kStandNormal},
        {"two aces and a ten: the second ace softens", {11, 11, 10},           "12", "Label8 Button2 Button3", "STAND(&S)", kStandNormal},
        {"three aces count 13",                        {11, 11, 11},           "13", "Label8 Button2 Button3", "STAND(&S)", kStandNormal},
        {"21 by hitting keeps HIT",                    {10, 5, 6},             "21", "Label8 Button2 Button3", "STAND(&S)", kStandNormal},
        {"bust on the third card",                     {10, 5, 10},            "25", "Label8 Button3",         "BURST(&S)", kStandCentred},
        {"seventh card without a bust",                {2, 2, 2, 2, 3, 4, 2},  "17", "Label8 Button3",         "STAND(&S)", kStandCentred},
        {"seventh card with a bust",                   {2, 2, 2, 2, 3, 4, 10}, "25", "Label8 Button3",         "BURST(&S)", kStandCentred},
    };
    // clang-format on
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState.Money = 500;
        DealHand({10, 7}, c.player);
        const int hits = static_cast<int>(c.player.size()) - 2;
        for (int i = 1; i <= hits; ++i) {
            Click(form->Button2);
            EXPECT_EQ(GameState.CardPos, 9 + i);
            EXPECT_EQ(PictureIn(9 + i), CardPicture(9 + i)) << "hit " << i;
        }
        EXPECT_EQ(form->Label4->text().toStdString(), c.total);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(form->Button3->text().toStdString(), c.standCaption);
        EXPECT_EQ(form->Button3->geometry(), c.standGeometry);
        // The slots behind the last hit stay empty; after five hits the loop starts at 15 and has
        // nothing to check.
        for (int slot = 10 + hits; slot <= 14; ++slot)
            EXPECT_EQ(PictureIn(slot), "no.bmp");
        FinishHand();
    }
}

// The opening pair counts 1 + 11 = 12. The third ace makes 23, so the ace still at 11 in slot 9
// drops to 1 and the total is 13.
TEST_F(HandTest, ThreeAcesSoftenOneAtATime) {
    DealHand({10, 7}, {11, 11, 11});
    Click(form->Button2);
    EXPECT_EQ(GameState.CardValue[8], 1);
    EXPECT_EQ(GameState.CardValue[9], 1);
    EXPECT_EQ(GameState.CardValue[10], 11);
    EXPECT_EQ(GameState.PlayerTotal, 13);
}

TEST_F(HandTest, HandsSettleByTheFirstRuleThatHolds) {
    for (const SettlementCase& c : kSettlementCases) {
        SCOPED_TRACE(c.name);
        // From 500 with a stake of 100.
        const int money = 400 + 100 * c.returnMultiple;
        const int wins = c.tally == Tally::Win ? 1 : 0;
        const int losses = c.tally == Tally::Loss ? 1 : 0;
        form->Repeat1->trigger(); // a new game: 500, no counts
        DealHand(c.dealer, c.player);
        Hit(static_cast<int>(c.player.size()) - 2);
        Click(form->Button3);
        EXPECT_EQ(Visible(), "Label8");
        // Decided at once, shown only by the result step.
        EXPECT_EQ(GameState.ResultText, c.result);
        // The stake was taken at BET, so the multiple includes it: 1 brings the bankroll back to
        // 500, 2 makes it 600. The state has the payment now, while Label7 still reads 400.
        EXPECT_EQ(GameState.Money, money);
        EXPECT_EQ(GameState.DealerCount, c.dealerCards);
        EXPECT_EQ(form->Label7->text().toStdString(), "400");
        EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!");

        // Slot 2 turns up 500 ms after STAND, each further card 500 ms later, and the result one
        // step after the last: with three dealer cards, reveals at 500 and 1000 and the result at
        // 1500. Stopping 1 ms short shows that it comes neither early nor late.
        clock.Advance(c.dealerCards * 500 - 1);
        EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!") << "result too early";
        clock.Advance(1);
        EXPECT_EQ(form->Label13->text().toStdString(), c.result);
        EXPECT_EQ(form->Label2->text().toStdString(), std::to_string(c.dealerTotal));
        EXPECT_EQ(form->Label4->text().toStdString(), std::to_string(c.playerTotal));
        EXPECT_EQ(form->Label7->text().toStdString(), std::to_string(money));
        EXPECT_EQ(form->Label8->text().toStdString(), "0");
        EXPECT_EQ(form->Label11->text().toStdString(), std::to_string(wins));
        EXPECT_EQ(form->Label12->text().toStdString(), std::to_string(losses));
        EXPECT_EQ(Visible(), "Label8 Button4");
        EXPECT_EQ(form->Button3->text().toStdString(), "STAND(&S)");
        EXPECT_EQ(form->Button3->geometry(), kStandNormal);
        for (int slot = 2; slot <= 7; ++slot)
            EXPECT_EQ(PictureIn(slot), slot <= c.dealerCards ? CardPicture(slot) : "no.bmp")
                << "dealer slot " << slot;
        EXPECT_FALSE(clock.NextDue().has_value());
        Click(form->Button4);
    }
}

// The dealer's 11 + 5 = 16 stays 16 when the ten comes, as the ace drops to 1, and the 3 makes 19
// against 18. Four dealer cards give three reveals and the result at 4 * 500 = 2000 ms.
TEST_F(HandTest, DealerCardsAreRevealedEveryHalfSecondAfterStand) {
    DealHand({11, 5, 10, 3}, {10, 8});
    Click(form->Button3);
    const std::int64_t stand = clock.Now();
    struct Step {
        int at;
        std::vector<std::string> dealer; // slots 2 to 5
        const char* message;
    };
    const std::string c2 = CardPicture(2), c3 = CardPicture(3), c4 = CardPicture(4);
    const Step steps[] = {
        {499, {"closed.bmp", "no.bmp", "no.bmp", "no.bmp"}, "Good Luck!"},
        {500, {c2, "no.bmp", "no.bmp", "no.bmp"}, "Good Luck!"},
        {999, {c2, "no.bmp", "no.bmp", "no.bmp"}, "Good Luck!"},
        {1000, {c2, c3, "no.bmp", "no.bmp"}, "Good Luck!"},
        {1500, {c2, c3, c4, "no.bmp"}, "Good Luck!"},
        {1999, {c2, c3, c4, "no.bmp"}, "Good Luck!"},
        {2000, {c2, c3, c4, "no.bmp"}, "LOSE!"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        clock.Advance(stand + step.at - clock.Now());
        for (int slot = 2; slot <= 5; ++slot)
            EXPECT_EQ(PictureIn(slot), step.dealer[slot - 2]) << "slot " << slot;
        EXPECT_EQ(form->Label13->text().toStdString(), step.message);
    }
    EXPECT_EQ(form->Timer11->Interval(), 2000);
}

// Both hands bust, the player with 25 and the dealer with 16 + 10 = 26. The result is still LOSE!,
// as the player's bust decides first.
TEST_F(HandTest, BurstPlaysTheDealerOutAndRestoresStand) {
    DealHand({10, 6, 10}, {10, 5, 10});
    Click(form->Button2);
    ASSERT_EQ(form->Button3->text().toStdString(), "BURST(&S)");
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(PictureIn(3), CardPicture(3)) << "the dealer still draws after a bust";
    EXPECT_EQ(form->Label13->text().toStdString(), "LOSE!");
    EXPECT_EQ(form->Button3->text().toStdString(), "STAND(&S)");
    EXPECT_EQ(form->Button3->geometry(), kStandNormal);
    EXPECT_FALSE(form->Button3->isVisible());
}

// 19 beats 17 and leaves a bankroll of 0, so there is nothing to stake on another hand. The label
// then says GAME OVER! while ResultText keeps the plain result, and NEXT is not offered.
TEST_F(HandTest, LosingTheWholeBankrollEndsTheGame) {
    DealHand({10, 9}, {10, 7}, "500");
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "GAME OVER!");
    EXPECT_EQ(form->Label7->text().toStdString(), "0");
    EXPECT_EQ(form->Label8->text().toStdString(), "0");
    EXPECT_EQ(Visible(), "Label8") << "no NEXT: only the menu goes on";
    EXPECT_EQ(GameState.ResultText, "LOSE!");

    // A new game can start without NEXT, and it clears the loss count as well as restoring the
    // bankroll.
    form->Repeat1->trigger();
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(form->Label7->text().toStdString(), "500");
    EXPECT_EQ(form->Label12->text().toStdString(), "0");
    EXPECT_EQ(Visible(), kBetting);
}

// The bankroll is 0 during this hand too, yet the game goes on: its end is judged after the stake
// has come back, here on 20 against 20.
TEST_F(HandTest, DrawWithTheWholeBankrollGivesItBack) {
    DealHand({10, 10}, {10, 10}, "500");
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "DRAW!");
    EXPECT_EQ(form->Label7->text().toStdString(), "500");
    EXPECT_EQ(Visible(), "Label8 Button4");
}

TEST_F(HandTest, BankrollStopsAtTheLargestNumberInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    // Set before the deal, or the stake would exceed the bankroll and be refused. Twice this stake
    // is already past the range of int, so the payment has to be held at kMax.
    GameState.Money = kMax - 1;
    DealHand({10, 9}, {11, 10}, QString::number(kMax - 1));
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "BLACK JACK!");
    EXPECT_EQ(GameState.Money, kMax);
    EXPECT_EQ(form->Label7->text().toStdString(), std::to_string(kMax));
}

TEST_F(HandTest, NextClearsTheTableAndKeepsTheScore) {
    DealHand({10, 8}, {10, 9});
    Click(form->Button3);
    clock.RunUntilIdle();
    form->Edit1->setText("leftover");
    Click(form->Button4);
    EXPECT_EQ(Visible(), kBetting);
    for (int slot = 1; slot <= 14; ++slot)
        EXPECT_EQ(PictureIn(slot), "no.bmp");
    EXPECT_EQ(form->Label2->text().toStdString(), "0");
    EXPECT_EQ(form->Label4->text().toStdString(), "0");
    EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!");
    EXPECT_EQ(form->Label7->text().toStdString(), "600");
    EXPECT_EQ(form->Label11->text().toStdString(), "1");
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(FocusName(), "Edit1");
}

// The controls shown in each phase of a hand, step by step.
TEST_F(HandTest, EachPhaseShowsItsControls) {
    struct Step {
        const char* name;
        std::function<void()> action;
        std::string visible;
    };
    // Each action goes on from where the row before left the table, so the rows cannot be
    // reordered or run alone. The times add up as well: 1999 + 1 for the deal, then 1000 + 500 for
    // two reveals and the result of a three-card dealer hand.
    const Step steps[] = {
        {"new game", [] {}, kBetting},
        {"BET",
         [&] {
             ArrangeDeal(Cards({10, 6}, {10, 2}));
             PlaceBet("100");
             // The later cards are written once BET has put the hand into the state, and before
             // HIT and STAND use them.
             SetCard(GameState, 3, 0, 5);   // the dealer draws a 5: 21
             SetCard(GameState, 10, 0, 10); // the player hits a 10: 22
         },
         "Label8"},
        {"three opening cards", [&] { clock.Advance(1999); }, "Label8"},
        {"fourth opening card", [&] { clock.Advance(1); }, "Label8 Button2 Button3"},
        {"bust", [&] { Click(form->Button2); }, "Label8 Button3"},
        {"BURST", [&] { Click(form->Button3); }, "Label8"},
        {"reveal", [&] { clock.Advance(1000); }, "Label8"},
        {"result", [&] { clock.Advance(500); }, "Label8 Button4"},
        {"NEXT", [&] { Click(form->Button4); }, kBetting},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.action();
        EXPECT_EQ(Visible(), step.visible);
        // The other labels stay on show through every row; Label8 is left out because the
        // Visible() check above covers it.
        for (QLabel* label : form->TableArea->findChildren<QLabel*>())
            if (label != form->Label8) {
                EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
            }
    }
    EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!");
    // NEXT resets the label but not the state, which still holds the last hand's result.
    EXPECT_EQ(GameState.ResultText, "LOSE!");
}

} // namespace
