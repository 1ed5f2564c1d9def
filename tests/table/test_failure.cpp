// Failures on the table reach the error box once, with the program's title as caption and
// "." after the message; the handler stops where it failed and the table goes on.

#include "platform/errorbox.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QTest>

namespace {

class FailureTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
    }

    void ExpectOneBox(const QString& text) {
        ASSERT_EQ(boxes.Count(), 1) << boxes.Messages().join(" | ").toStdString();
        const CaughtBox& box = boxes.Boxes()[0];
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.caption.toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        EXPECT_EQ(box.textFormat, Qt::PlainText);
    }

    // The error box took the activation; give it back to the table as the window system
    // does when the box closes.
    void BackToTable() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    ErrorBoxCatcher boxes;
};

TEST_F(FailureTest, StakeThatIsNoNumberIsReportedAndChangesNothing) {
    OpenTable();
    for (const char* text : {"", "50 ", "5a", "abc", "2147483648", "1 000", "５０", "<b>9</b>"}) {
        SCOPED_TRACE(text);
        boxes.Clear();
        form->Edit1->setText(QString::fromUtf8(text));
        form->Edit1->setFocus();
        Key(Qt::Key_B, Qt::AltModifier);
        ExpectOneBox(
            QString("'\u2068%1\u2069' は整数ではありません.").arg(QString::fromUtf8(text)));
        BackToTable();
        EXPECT_EQ(GameState.Money, 500);
        EXPECT_EQ(GameState.Bet, 0);
        EXPECT_EQ(form->Edit1->text().toStdString(), text);
        EXPECT_EQ(Visible(), kBetting);
        EXPECT_EQ(FocusName(), "Edit1");
    }
}

TEST_F(FailureTest, TabbingOntoBetWithAnEmptyFieldReportsOnce) {
    OpenTable();
    Key(Qt::Key_Tab);
    ExpectOneBox("'\u2068\u2069' は整数ではありません.");
    BackToTable();
    EXPECT_EQ(boxes.Count(), 1) << "coming back to BET is no new arrival";
    EXPECT_EQ(FocusName(), "Button1");
    EXPECT_EQ(Visible(), kBetting);
}

TEST_F(FailureTest, MousePressOnBetWithAnEmptyFieldReportsOnceAndLeavesTheButtonUp) {
    OpenTable();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    ExpectOneBox("'\u2068\u2069' は整数ではありません.");
    EXPECT_FALSE(form->Button1->isDown());
    EXPECT_EQ(Visible(), kBetting);
}

TEST_F(FailureTest, MissingEmptyPictureAtCreationStopsTheNewGameThere) {
    assets.Remove("no.bmp");
    OpenTable();
    ExpectOneBox("ﾌｧｲﾙ no.bmp は開けません.");
    // Done before the failure: the new bankroll and the betting controls.
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(Visible(), kBetting);
    // Left undone: the pictures and the texts.
    EXPECT_EQ(PictureIn(1), "");
    EXPECT_EQ(form->Label13->text().toStdString(), "");
    // The table goes on: a stake can be placed.
    assets.Write("no.bmp", QByteArray()); // (an empty file loads as an empty picture)
    PlaceBet("100");
    EXPECT_EQ(GameState.Money, 400);
}

TEST_F(FailureTest, MissingEmptyPictureAtNextLeavesTheResultOnShow) {
    OpenTable();
    DealHand({10, 8}, {10, 9});
    Click(form->Button3);
    clock.RunUntilIdle();
    assets.Remove("no.bmp");
    Click(form->Button4);
    ExpectOneBox("ﾌｧｲﾙ no.bmp は開けません.");
    EXPECT_EQ(Visible(), kBetting);
    EXPECT_EQ(form->Label13->text().toStdString(), "WIN!");
    EXPECT_EQ(PictureIn(1), CardPicture(1));
}

TEST_F(FailureTest, CardPictureFailingInATimerStepIsReportedOnceAndThatStepStops) {
    OpenTable();
    ArrangeDeal(Cards({9, 7}, {10, 8})); // four different cards
    PlaceBet("100");
    // The player's first card gets a picture file that is no bitmap.
    const QString broken = QString::fromStdString(CardPicture(8));
    assets.Write(broken, "not a bitmap at all");
    clock.Advance(1000);
    ExpectOneBox("ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.");
    EXPECT_EQ(PictureIn(8), "no.bmp") << "the image keeps its picture";
    EXPECT_FALSE(form->Timer2->Enabled());
    clock.Advance(10'000);
    EXPECT_EQ(boxes.Count(), 1) << "the failed step does not come back";
    EXPECT_EQ(PictureIn(1), CardPicture(1));
    EXPECT_EQ(PictureIn(2), "closed.bmp");
    EXPECT_EQ(Visible(), "Label8 Button2 Button3") << "the other steps ran";
}

TEST_F(FailureTest, HitWhosePictureIsMissingMovesOnWithoutCounting) {
    OpenTable();
    DealHand({10, 7}, {10, 2, 5});
    const QString card = QString::fromStdString(CardPicture(10));
    assets.Remove(card);
    Click(form->Button2);
    ExpectOneBox(QString("ﾌｧｲﾙ %1 は開けません.").arg(card));
    EXPECT_EQ(GameState.CardPos, 10);
    EXPECT_EQ(GameState.PlayerTotal, 12) << "the card is not counted";
    EXPECT_EQ(form->Label4->text().toStdString(), "12");
}

TEST_F(FailureTest, RevealStepThatFailsLeavesTheRestToRun) {
    OpenTable();
    DealHand({10, 6, 4}, {10, 8});
    const QString card = QString::fromStdString(CardPicture(3));
    assets.Remove(card); // the dealer's third card, a 4: no other card of the hand
    Click(form->Button3);
    clock.RunUntilIdle();
    ExpectOneBox(QString("ﾌｧｲﾙ %1 は開けません.").arg(card));
    EXPECT_EQ(PictureIn(2), CardPicture(2));
    EXPECT_EQ(PictureIn(3), "no.bmp");
    EXPECT_EQ(form->Label13->text().toStdString(), "LOSE!");
    EXPECT_EQ(Visible(), "Label8 Button4");
}

} // namespace
