// Restart (F5) in the middle of a hand: the new game starts at once, but the steps already
// started still run, and a hand left open can still be played out.

#include "tests/support/tablefixture/tablefixture.h"

#include <QTest>

namespace {

class RestartTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

TEST_F(RestartTest, RestartDuringTheDealLetsThePendingCardsComeAndPlaysTheHandOut) {
    ArrangeDeal(Cards({10, 8}, {10, 9}));
    PlaceBet("100");
    clock.Advance(700);
    Key(Qt::Key_F5);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(form->Label7->text().toStdString(), "500");
    EXPECT_EQ(Visible(), kBetting);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(PictureIn(1), "no.bmp");

    clock.Advance(1300); // the deal's later steps still run
    EXPECT_EQ(PictureIn(8), CardPicture(8));
    EXPECT_EQ(PictureIn(2), "closed.bmp");
    EXPECT_EQ(PictureIn(9), CardPicture(9));
    EXPECT_EQ(Visible(), "Edit1 Button1 Button2 Button3 Button5 Button6 Button7 Button8 "
                         "Button9 Button10 Button11 Button12 Button13 Button14 Button15");

    // STAND settles the abandoned hand against the new bankroll.
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "WIN!");
    EXPECT_EQ(GameState.Money, 700);
    EXPECT_EQ(form->Label11->text().toStdString(), "1");
    EXPECT_EQ(Visible(), "Edit1 Button1 Button4 Button5 Button6 Button7 Button8 Button9 "
                         "Button10 Button11 Button12 Button13 Button14 Button15");
}

TEST_F(RestartTest, RefusedStakeAfterARestartIsNotPaidOutByTheOldHand) {
    ArrangeDeal(Cards({10, 8}, {10, 9}));
    PlaceBet("100");
    clock.Advance(700);
    Key(Qt::Key_F5);
    PlaceBet("2000000000"); // above the bankroll of 500: refused
    EXPECT_EQ(GameState.Bet, 100);
    clock.Advance(1300);
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "WIN!");
    EXPECT_EQ(GameState.Money, 700) << "the win pays on the stake that was placed";
}

TEST_F(RestartTest, NewBetKeepsTheEarlierScheduleOfPendingSteps) {
    PlaceBet("100");    // at 0: steps due at 500, 1000, 1500, 2000
    clock.Advance(700); // the first card is out
    Key(Qt::Key_F5);
    clock.Advance(100); // at 800
    ArrangeDeal(Cards({9, 9}, {5, 6}));
    PlaceBet("50"); // Timer1 starts again; 2 to 4 keep their times
    EXPECT_EQ(GameState.Money, 450);

    clock.Advance(200); // 1000: the old Timer2 shows the new hand's card
    EXPECT_EQ(PictureIn(8), CardPicture(8));
    EXPECT_EQ(PictureIn(1), "no.bmp");
    clock.Advance(299); // 1299
    EXPECT_EQ(PictureIn(1), "no.bmp");
    clock.Advance(1); // 1300: the new Timer1
    EXPECT_EQ(PictureIn(1), CardPicture(1));
    clock.Advance(700); // 2000: the old Timer4
    EXPECT_EQ(PictureIn(9), CardPicture(9));
    EXPECT_EQ(form->Label4->text().toStdString(), "11");
    EXPECT_EQ(Visible(), "Label8 Button2 Button3");
}

TEST_F(RestartTest, BurstCaptionAndPlaceStayUntilAResult) {
    DealHand({10, 7}, {10, 5, 10});
    Click(form->Button2);
    ASSERT_EQ(form->Button3->text().toStdString(), "BURST(&S)");
    Key(Qt::Key_F5);
    EXPECT_FALSE(form->Button3->isVisible());
    EXPECT_EQ(form->Button3->text().toStdString(), "BURST(&S)");
    EXPECT_EQ(form->Button3->geometry(), QRect(360, 216, 113, 25));

    DealHand({10, 8}, {10, 9});
    EXPECT_EQ(Visible(), "Label8 Button2 Button3");
    EXPECT_EQ(form->Button3->text().toStdString(), "BURST(&S)");
    Click(form->Button3); // stands
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "WIN!");
    EXPECT_EQ(form->Button3->text().toStdString(), "STAND(&S)");
    EXPECT_EQ(form->Button3->geometry(), QRect(424, 216, 81, 25));
}

TEST_F(RestartTest, RestartWhileDecidingPutsTheFocusInTheField) {
    DealHand({10, 7}, {10, 2, 3});
    Click(form->Button2);
    ASSERT_EQ(FocusName(), "Button2");
    Key(Qt::Key_F5);
    EXPECT_EQ(Visible(), kBetting);
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(GameState.CardPos, 10) << "a new game leaves the cards as they were";
    EXPECT_EQ(form->Label4->text().toStdString(), "0");
    EXPECT_EQ(form->Label2->text().toStdString(), "0");
}

TEST_F(RestartTest, RestartKeepsTheStakeFieldEmptyAndTheCountsZero) {
    DealHand({10, 8}, {10, 9});
    Click(form->Button3);
    clock.RunUntilIdle();
    Click(form->Button4);
    QTest::keyClicks(form->Edit1, "77");
    form->Repeat1->trigger();
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(form->Label11->text().toStdString(), "0");
    EXPECT_EQ(form->Label12->text().toStdString(), "0");
    EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!");
}

} // namespace
