// BET and the opening deal: stake checks, the deduction, the four timed cards.

#include "tests/support/tablefixture/tablefixture.h"

namespace {

// Checks BET and the opening deal through the table's own controls, on a clock the tests move by
// hand. A test arranges cards or sets the time of day, places a stake, then compares two views of
// the hand: GameState, which holds the dealt cards as soon as BET is taken, and the pictures and
// labels, which follow in timed steps. So cards have to be arranged before the stake is placed,
// and the clock advanced before the dealt pictures are read.
class DealTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

struct StakeCase {
    const char* text;
    int stake;
};

// The texts fix how a stake is read: a leading zero stays decimal ("0500" is 500), a leading blank
// or plus sign is allowed, and $ marks hexadecimal, so "$1F" is 16 + 15 = 31.
TEST_F(DealTest, AcceptedStakesAreDeducted) {
    const StakeCase cases[] = {{"100", 100}, {"0500", 500}, {" 50", 50},
                               {"+7", 7},    {"$1F", 31},   {"500", 500}};
    for (const StakeCase& c : cases) {
        SCOPED_TRACE(c.text);
        GameState.Money = 500;
        PlaceBet(c.text);
        EXPECT_EQ(GameState.Bet, c.stake);
        EXPECT_EQ(GameState.Money, 500 - c.stake);
        EXPECT_EQ(form->Label7->text().toStdString(), std::to_string(500 - c.stake));
        EXPECT_EQ(form->Label8->text().toStdString(), std::to_string(c.stake));
        EXPECT_EQ(Visible(), "Label8");
        // Both counts hold right after BET, before the clock moves: the state already has the
        // player's second card in slot 9 and two dealer cards.
        EXPECT_EQ(GameState.CardPos, 9);
        EXPECT_EQ(GameState.DealerCount, 2);
        FinishHand();
    }
}

TEST_F(DealTest, RefusedStakesChangeNothing) {
    // The first hand leaves a stake of 40 behind.
    PlaceBet("40");
    FinishHand();
    const int money = GameState.Money;
    const std::string shown = form->Label7->text().toStdString();

    // These sit at the edges: zero, a negative, one more than the bankroll, and both ends of int,
    // which are valid integers but no valid stakes.
    for (const std::string& text : {std::string("0"), std::string("-5"), std::to_string(money + 1),
                                    std::string("2147483647"), std::string("-2147483648")}) {
        SCOPED_TRACE(text);
        PlaceBet(QString::fromStdString(text));
        EXPECT_EQ(GameState.Money, money);
        EXPECT_EQ(GameState.Bet, 40) << "a refused stake is not stored";
        EXPECT_EQ(form->Edit1->text().toStdString(), text);
        EXPECT_EQ(form->Label7->text().toStdString(), shown);
        EXPECT_EQ(Visible(), kBetting);
        EXPECT_EQ(GameState.CardPos, 9);
        EXPECT_FALSE(form->Timer1->Enabled());
    }
}

TEST_F(DealTest, OpeningCardsAppearOnScheduleNotBefore) {
    ArrangeDeal(Cards({5, 9}, {3, 8}));
    PlaceBet("100");
    const std::string dealer1 = CardPicture(1), player1 = CardPicture(8), player2 = CardPicture(9);

    struct Step {
        int at; // ms after the BET
        const char* slot1;
        const char* slot2;
        const char* slot8;
        const char* slot9;
        bool decide; // HIT and STAND shown
    };
    const std::string none = "no.bmp";
    // Rows come in pairs, 1 ms before a card is due and at the moment itself, which pins the steps
    // 500 ms apart. The order is dealer, player, dealer face down, player; HIT and STAND come with
    // the fourth card.
    const Step steps[] = {
        {499, "no", "no", "no", "no", false},        {500, "card", "no", "no", "no", false},
        {999, "card", "no", "no", "no", false},      {1000, "card", "no", "card", "no", false},
        {1499, "card", "no", "card", "no", false},   {1500, "card", "back", "card", "no", false},
        {1999, "card", "back", "card", "no", false}, {2000, "card", "back", "card", "card", true},
    };
    const auto picture = [&](const char* what, const std::string& card) {
        return std::string(what) == "no" ? none : std::string(what) == "back" ? "closed.bmp" : card;
    };
    std::int64_t start = clock.Now();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.at);
        clock.Advance(start + step.at - clock.Now());
        EXPECT_EQ(PictureIn(1), picture(step.slot1, dealer1));
        EXPECT_EQ(PictureIn(2), picture(step.slot2, ""));
        EXPECT_EQ(PictureIn(8), picture(step.slot8, player1));
        EXPECT_EQ(PictureIn(9), picture(step.slot9, player2));
        EXPECT_EQ(Visible(), step.decide ? "Label8 Button2 Button3" : "Label8");
        for (int slot : {3, 4, 5, 6, 7, 10, 11, 12, 13, 14})
            EXPECT_EQ(PictureIn(slot), none);
    }
    EXPECT_EQ(form->Label2->text().toStdString(), "?");
    EXPECT_EQ(form->Label4->text().toStdString(), "11");
    EXPECT_EQ(form->Button3->geometry(), QRect(424, 216, 81, 25));
    EXPECT_FALSE(clock.NextDue().has_value()) << "no step is left";
}

TEST_F(DealTest, DealerTotalStaysHiddenUntilTheResult) {
    ArrangeDeal(Cards({10, 9}, {10, 7}));
    PlaceBet("100");
    EXPECT_EQ(form->Label2->text().toStdString(), "0");
    clock.Advance(2000);
    EXPECT_EQ(form->Label2->text().toStdString(), "?");
    // The state knows 10 + 9 = 19 from the deal on, but the label must not give it away while the
    // player decides.
    EXPECT_EQ(GameState.DealerTotal, 19);
}

struct OpeningCase {
    const char* name;
    std::vector<int> player;
    const char* total;
    const char* visible;
    QRect stand;
};

// A 21 in two cards takes HIT away and centres STAND, whichever card comes first. Two aces leave
// both buttons, since they count 12.
TEST_F(DealTest, OpeningTotalsAndTheDecidingButtons) {
    const QRect normal(424, 216, 81, 25), centred(360, 216, 113, 25);
    const OpeningCase cases[] = {
        {"ace and king: only a centred STAND", {11, 10}, "21", "Label8 Button3", centred},
        {"ten and ace", {10, 11}, "21", "Label8 Button3", centred},
        {"two aces soften to 12", {11, 11}, "12", "Label8 Button2 Button3", normal},
        {"nine and king", {9, 10}, "19", "Label8 Button2 Button3", normal},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState.Money = 500;
        DealHand(Cards({}, c.player));
        EXPECT_EQ(form->Label4->text().toStdString(), c.total);
        EXPECT_EQ(Visible(), c.visible);
        EXPECT_EQ(form->Button3->geometry(), c.stand);
        EXPECT_EQ(form->Button3->text().toStdString(), "STAND(&S)");
        FinishHand();
    }
}

TEST_F(DealTest, AceKeepsCountingElevenBesideATen) {
    DealHand(Cards({}, {11, 10}));
    EXPECT_EQ(GameState.CardValue[8], 11);
    EXPECT_EQ(GameState.PlayerTotal, 21);
}

// 11 + 11 = 22 is over 21, so the ace in the lower slot drops to 1; the other stays 11 because 12
// is within 21. The dealer's hand follows the same rule.
TEST_F(DealTest, TwoAcesSoftenTheFirstOnly) {
    DealHand(Cards({11, 11}, {11, 11}));
    EXPECT_EQ(GameState.CardValue[1], 1);
    EXPECT_EQ(GameState.CardValue[2], 11);
    EXPECT_EQ(GameState.DealerTotal, 12);
    EXPECT_EQ(GameState.CardValue[8], 1);
    EXPECT_EQ(GameState.CardValue[9], 11);
    EXPECT_EQ(GameState.PlayerTotal, 12);
}

TEST_F(DealTest, WholeBankrollCanBeStaked) {
    PlaceBet("500");
    EXPECT_EQ(GameState.Money, 0);
    EXPECT_EQ(form->Label7->text().toStdString(), "0");
    EXPECT_EQ(form->Label8->text().toStdString(), "500");
}

TEST_F(DealTest, SameTimeOfDayDealsTheSameCards) {
    clock.SetTimeOfDay(12'345'678);
    PlaceBet("10");
    const TGameState first = GameState;
    FinishHand();
    // Set again so that the second BET starts from the same time as the first, whatever the hand
    // in between did to the clock.
    clock.SetTimeOfDay(12'345'678);
    PlaceBet("10");
    // All 14 slots are compared, so the cards for later hits and dealer draws must be fixed at BET
    // too.
    for (int slot = 1; slot <= 14; ++slot) {
        EXPECT_EQ(GameState.SuitLetter[slot], first.SuitLetter[slot]);
        EXPECT_EQ(GameState.RankText[slot], first.RankText[slot]);
    }
}

} // namespace
