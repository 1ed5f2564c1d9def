// The table's keyboard and mouse rules: accelerators that click without taking the focus,
// Enter and Space on the focused button, Tab onto BET, the bare window after BET, and the
// mouse press on BET.

#include "tests/support/tablefixture/tablefixture.h"

#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// Drives an open table with simulated key presses and mouse events, then judges the outcome by the
// focused control, the visible controls and the money. SetUp opens the table with the focus in
// Edit1. The player holds 500, so a placed stake of 100 shows as 400 and a refused one leaves 500.
// BET runs when the focus arrives on it as well as on a click, so a test that wants it focused
// beforehand calls FocusBet first and sets the real stake afterwards. The same order keeps a later
// key or click as the single cause of the deduction.
class KeyboardTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on with
        // the keys landing in the wrong control.
        ASSERT_EQ(FocusName(), "Edit1");
    }

    // Puts the focus on BET without placing a stake: Tab onto it with a refused stake.
    void FocusBet() {
        // The arriving focus runs BET, and a stake of 0 is refused. BET therefore stays visible
        // and keeps the focus, where a valid stake would hide it and send the focus to the table.
        form->Edit1->setText("0");
        form->Edit1->setFocus();
        Key(Qt::Key_Tab);
        ASSERT_EQ(FocusName(), "Button1");
        ASSERT_EQ(Visible(), kBetting);
    }
};

TEST_F(KeyboardTest, AltBPlacesTheStakeInEitherCaseAndLeavesTheFocusOnTheTable) {
    for (Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::AltModifier), Qt::AltModifier | Qt::ShiftModifier}) {
        SCOPED_TRACE(modifiers.toInt());
        // Starting over puts the money back to 500 and the focus in the field, so the second pass
        // can expect 400 as well.
        form->Repeat1->trigger();
        ASSERT_EQ(FocusName(), "Edit1");
        QTest::keyClicks(form->Edit1, "100");
        Key(Qt::Key_B, modifiers);
        // A second deduction would leave 300.
        EXPECT_EQ(GameState.Money, 400) << "BET ran exactly once";
        EXPECT_EQ(Visible(), "Label8");
        EXPECT_EQ(FocusName(), "TableArea");
        EXPECT_EQ(form->Edit1->text().toStdString(), "100") << "the letter was not typed";
        FinishHand();
    }
}

TEST_F(KeyboardTest, AltLetterClicksWithoutMovingTheFocus) {
    QTest::keyClicks(form->Edit1, "123");
    // CLEAR empties the field, yet the focus stays in Edit1. A mouse click on the same button
    // would have moved it there.
    Key(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(FocusName(), "Edit1");
    form->Edit1->setText("0");
    Key(Qt::Key_B, Qt::AltModifier); // refused: the focus stays in the field
    EXPECT_EQ(FocusName(), "Edit1");
    EXPECT_EQ(Visible(), kBetting);
}

TEST_F(KeyboardTest, HiddenButtonsDoNotAnswerTheirLetters) {
    QTest::keyClicks(form->Edit1, "100");
    // H, S and N belong to HIT, STAND and NEXT, which are hidden during betting. CardPos at 0,
    // Timer5 off and the unchanged controls show that none of their handlers took effect.
    for (Qt::Key key : {Qt::Key_H, Qt::Key_S, Qt::Key_N}) {
        Key(key, Qt::AltModifier);
        EXPECT_EQ(GameState.CardPos, 0);
        EXPECT_FALSE(form->Timer5->Enabled());
        EXPECT_EQ(Visible(), kBetting);
        EXPECT_EQ(form->Edit1->text().toStdString(), "100") << "nothing typed";
    }
    Key(Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(form->Edit1->text().toStdString(), "100") << "Alt+X types nothing";
}

TEST_F(KeyboardTest, PlainLetterInTheFieldIsTypedNotPressed) {
    QTest::keyClicks(form->Edit1, "100");
    // While the field has the focus a plain letter is text, even one that belongs to a button; the
    // field accepts it though it is no digit.
    Key(Qt::Key_B);
    EXPECT_EQ(form->Edit1->text().toStdString(), "100b");
    EXPECT_EQ(GameState.Money, 500);
}

TEST_F(KeyboardTest, PlainLetterOnTheBareTablePressesTheButton) {
    form->Edit1->setText("100");
    // This point holds no control, so the click lands on the table itself and takes the focus out
    // of the field. Without that the B below would be typed.
    QTest::mouseClick(form->TableArea, Qt::LeftButton, {}, QPoint(300, 100));
    ASSERT_EQ(FocusName(), "TableArea");
    Key(Qt::Key_B);
    EXPECT_EQ(GameState.Money, 400);
}

TEST_F(KeyboardTest, EnterAndEscInTheFieldPressNothing) {
    QTest::keyClicks(form->Edit1, "100");
    Key(Qt::Key_Return);
    // Qt gives the keypad's Enter a different key code from Return, so both have to be tried.
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    Key(Qt::Key_Escape);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(Visible(), kBetting);
    EXPECT_EQ(form->Edit1->text().toStdString(), "100");
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(KeyboardTest, TabFromTheFieldOntoBetPlacesTheStake) {
    QTest::keyClicks(form->Edit1, "100");
    // The focus reaching BET is enough to place the stake. BET then hides, which is why the focus
    // ends on the table and not on the button.
    Key(Qt::Key_Tab);
    EXPECT_EQ(GameState.Money, 400) << "BET ran exactly once";
    EXPECT_EQ(Visible(), "Label8");
    EXPECT_EQ(FocusName(), "TableArea");
}

TEST_F(KeyboardTest, EnterOrSpaceOnAFocusedBetPlacesTheStake) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Space, Qt::NoModifier},
    };
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        form->Repeat1->trigger();
        FocusBet();
        // The focus is already on BET, so changing the text runs nothing; the key press below is
        // what places the stake.
        form->Edit1->setText("100");
        Key(key, modifiers);
        EXPECT_EQ(GameState.Money, 400);
        EXPECT_EQ(Visible(), "Label8");
        EXPECT_EQ(FocusName(), "TableArea");
        FinishHand();
    }
}

TEST_F(KeyboardTest, TabSkipsHiddenButtonsAndGoesRound) {
    FocusBet();
    std::vector<std::string> order;
    // Eleven Tabs visit Button5 to Button15 and the twelfth comes round to Edit1. Button2 to
    // Button4 are hidden and are passed over.
    for (int i = 0; i < 12; ++i) {
        Key(Qt::Key_Tab);
        order.push_back(FocusName());
    }
    const std::vector<std::string> expected{"Button5",  "Button6",  "Button7",  "Button8",
                                            "Button9",  "Button10", "Button11", "Button12",
                                            "Button13", "Button14", "Button15", "Edit1"};
    EXPECT_EQ(order, expected);
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "Button15");
    // The one arrival on BET was in FocusBet with a refused stake, so the whole round costs
    // nothing.
    EXPECT_EQ(GameState.Money, 500);
}

TEST_F(KeyboardTest, HitStandAndNextAnswerTheirPlainLettersAfterBet) {
    ArrangeDeal(Cards({10, 7}, {10, 2}));
    QTest::keyClicks(form->Edit1, "100");
    Key(Qt::Key_Tab); // onto BET: the stake is placed and BET hides
    ASSERT_EQ(FocusName(), "TableArea");
    // HIT and STAND appear once the deal has run its 2000 ms. Their letters would go unanswered
    // before that, since hidden buttons ignore them.
    clock.Advance(2000);
    ASSERT_EQ(Visible(), "Label8 Button2 Button3");
    // This is the card HIT draws next. It lifts the player's 10 and 2 from 12 to 17, level with
    // the dealer's 10 and 7, hence the DRAW! below.
    SetCard(GameState, 10, 0, 5);

    Key(Qt::Key_H);
    EXPECT_EQ(GameState.CardPos, 10);
    EXPECT_EQ(FocusName(), "TableArea");
    Key(Qt::Key_S);
    EXPECT_EQ(Visible(), "Label8");
    // NEXT answers N when it is visible, so the dealer's timed play has to finish first.
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), "DRAW!");
    Key(Qt::Key_N);
    EXPECT_EQ(Visible(), kBetting);
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(KeyboardTest, FocusedButtonThatHidesHandsTheFocusToTheTable) {
    // The second list is the player's hand: 10 + 2 + 10 makes 22, so the HIT below goes bust.
    DealHand({10, 7}, {10, 2, 10});
    Click(form->Button2); // HIT takes the focus, then the bust hides it
    EXPECT_EQ(Visible(), "Label8 Button3");
    EXPECT_EQ(FocusName(), "TableArea");
    Click(form->Button3);
    EXPECT_EQ(FocusName(), "TableArea");
    clock.RunUntilIdle();
    Key(Qt::Key_N, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(KeyboardTest, MousePressOnBetWithAValidStakeEndsWithTheFocusRun) {
    form->Edit1->setText("100");
    QSignalSpy clicks(form->Button1, &QPushButton::clicked);
    // The press moves the focus before the button handles it. The arriving focus runs BET, which
    // hides the button in the middle of the press, so the release has nothing left to turn into a
    // click.
    QTest::mousePress(form->Button1, Qt::LeftButton);
    EXPECT_EQ(GameState.Money, 400) << "the focus arriving ran BET";
    EXPECT_FALSE(form->Button1->isVisible());
    EXPECT_EQ(FocusName(), "TableArea");
    QTest::mouseRelease(form->Button1, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 0) << "no click follows";
    EXPECT_EQ(GameState.Money, 400);
    EXPECT_FALSE(form->Button1->isDown());
}

TEST_F(KeyboardTest, MousePressOnBetWithARefusedStakeGoesOnToAClick) {
    // 900 is more than the 500 in hand, so the run caused by the focus is refused and BET stays
    // visible. The press then carries on as usual, and the release runs the handler again, refused
    // once more.
    form->Edit1->setText("900");
    QSignalSpy clicks(form->Button1, &QPushButton::clicked);
    QTest::mousePress(form->Button1, Qt::LeftButton);
    EXPECT_EQ(FocusName(), "Button1");
    EXPECT_TRUE(form->Button1->isDown());
    QTest::mouseRelease(form->Button1, Qt::LeftButton);
    EXPECT_EQ(clicks.count(), 1) << "the handler runs a second time, through the click";
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(Visible(), kBetting);
}

TEST_F(KeyboardTest, MouseClickOnTheFocusedBetPlacesTheStakeOnce) {
    FocusBet();
    form->Edit1->setText("100");
    // The focus does not arrive here, as it is already on BET, so the click alone runs the
    // handler.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    EXPECT_EQ(GameState.Money, 400);
    EXPECT_EQ(Visible(), "Label8");
}

TEST_F(KeyboardTest, ReturningToTheWindowDoesNotPlaceTheStake) {
    FocusBet();
    form->Edit1->setText("100");
    QWidget other;
    other.show();
    other.activateWindow();
    // The other window must really become active first; otherwise the focus would not have left
    // the table and its return would not be tested.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(FocusName(), "Button1");
    EXPECT_EQ(GameState.Money, 500) << "the focus came back; it did not arrive";
}

TEST_F(KeyboardTest, MenuShortcutsWorkFromTheStakeField) {
    ArrangeDeal(Cards({10, 7}, {10, 2}));
    PlaceBet("100");
    // 700 ms stops the clock partway through the deal, so F5 has to break off a running hand and
    // give back the stake.
    clock.Advance(700);
    Key(Qt::Key_F5);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(FocusName(), "Edit1");
    QSignalSpy closed(form.get(), &TForm1::closed);
    Key(Qt::Key_F10);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->menuBar()->activeAction(), nullptr) << "F10 does not open the menu";
}

} // namespace
