// What a screen reader finds on the table: every control named, each card image naming its
// place and the card it shows (or the back, or an empty place), names following the game.

#include "assets/cardart.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <string>
#include <vector>

namespace {

QAccessibleInterface* Interface(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

std::string Name(QObject* object) {
    QAccessibleInterface* iface = Interface(object);
    return iface ? iface->text(QAccessible::Name).toStdString() : "(no interface)";
}

std::string Description(QObject* object) {
    QAccessibleInterface* iface = Interface(object);
    return iface ? iface->text(QAccessible::Description).toStdString() : "(no interface)";
}

// The names the fourteen card images should have: the dealer's row then the player's, each
// place followed by what it shows; places not given are empty.
std::vector<std::string> Table(const std::vector<std::string>& dealer,
                               const std::vector<std::string>& player = {}) {
    std::vector<std::string> names;
    const auto addRow = [&names](const std::string& owner, const std::vector<std::string>& row) {
        for (std::size_t n = 1; n <= 7; ++n)
            names.push_back(owner + " " + std::to_string(n) + "枚目、" +
                            (n <= row.size() ? row[n - 1] : "空き"));
    };
    addRow("ディーラー", dealer);
    addRow("プレイヤー", player);
    return names;
}

class AccessibilityTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }

    std::vector<std::string> CardNames() const {
        std::vector<std::string> names;
        for (int slot = 1; slot <= kSlotCount; ++slot)
            names.push_back(Name(form->SlotImage(slot)));
        return names;
    }

    // Bets 100 on a deal of the first two cards of each row given as (suit, rank); a row's
    // later cards are the dealer's draws and the player's hits. The opening cards are not
    // shown yet.
    void BetOn(const std::vector<std::pair<int, int>>& dealer,
               const std::vector<std::pair<int, int>>& player) {
        const auto value = [](std::pair<int, int> card) {
            return card.second == 1 ? 11 : std::min(card.second, 10);
        };
        ArrangeDeal(
            Cards({value(dealer[0]), value(dealer[1])}, {value(player[0]), value(player[1])}));
        PlaceBet("100");
        ASSERT_EQ(Visible(), "Label8");
        for (std::size_t i = 0; i < dealer.size(); ++i)
            SetCard(GameState, kFirstDealerSlot + int(i), dealer[i].first, dealer[i].second);
        for (std::size_t i = 0; i < player.size(); ++i)
            SetCard(GameState, kFirstPlayerSlot + int(i), player[i].first, player[i].second);
    }
};

TEST(SpokenCard, NamesSuitAndRankOrTheBackOrAnEmptyPlace) {
    struct Case {
        const char* file;
        const char* spoken;
    };
    const Case cases[] = {
        {"A01.bmp", "スペードのエース"},
        {"B10.bmp", "ハートの10"},
        {"C11.bmp", "ダイヤのジャック"},
        {"D12.bmp", "クラブのクイーン"},
        {"A13.bmp", "スペードのキング"},
        {"D02.bmp", "クラブの2"},
        {"C09.bmp", "ダイヤの9"},
        {"closed.bmp", "裏向き"},
        {"no.bmp", "空き"},
        {"", "空き"}, // nothing shown yet
        // Not a card of the game: said by its file name rather than as some other card.
        {"E01.bmp", "E01.bmp"},
        {"A00.bmp", "A00.bmp"},
        {"A14.bmp", "A14.bmp"},
        {"A1.bmp", "A1.bmp"},
        {"A+1.bmp", "A+1.bmp"},
        {"A01.ico", "A01.ico"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpokenCard(QString::fromUtf8(c.file)).toStdString(), c.spoken) << c.file;
}

TEST(SpokenCard, SaysTheSuitThePictureShows) {
    // The game's suit number picks the file letter, and the picture drawn under that letter
    // carries the suit; the spoken name must be the one that is seen.
    struct Case {
        Suit suit;
        const char* spoken;
    };
    const Case cases[] = {{Suit::Spades, "スペードのエース"},
                          {Suit::Hearts, "ハートのエース"},
                          {Suit::Diamonds, "ダイヤのエース"},
                          {Suit::Clubs, "クラブのエース"}};
    for (const Case& c : cases) {
        TGameState state;
        SetCard(state, 1, int(c.suit), 1);
        const std::string file = CardPicture(state, 1);
        EXPECT_EQ(file[0], kSuitLetters[int(c.suit)]);
        EXPECT_EQ(SpokenCard(QString::fromStdString(file)).toStdString(), c.spoken) << file;
    }
}

TEST_F(AccessibilityTest, TheBettingTableIsNamed) {
    EXPECT_EQ(CardNames(), Table({}));
    for (int slot = 1; slot <= kSlotCount; ++slot)
        EXPECT_EQ(Interface(form->SlotImage(slot))->role(), QAccessible::Graphic) << slot;

    struct Case {
        QWidget* widget;
        const char* name;
    };
    const Case cases[] = {
        {form->Button1, "BET"},
        {form->Button2, "HIT"},
        {form->Button3, "STAND"},
        {form->Button4, "NEXT"},
        {form->Button5, "0"},
        {form->Button6, "1"},
        {form->Button9, "4"},
        {form->Button10, "5"},
        {form->Button14, "9"},
        {form->Button15, "CLEAR"},
        {form->Edit1, "掛け金"},
        // Captions name themselves.
        {form->Label1, "DEALER"},
        {form->Label3, "PLAYER"},
        {form->Label5, "YEN"},
        {form->Label6, "BET"},
        {form->Label9, "WIN"},
        {form->Label10, "LOSE"},
        // Values say what they hold.
        {form->Label2, "ディーラーの合計 0"},
        {form->Label4, "プレイヤーの合計 0"},
        {form->Label7, "所持金 500円"},
        {form->Label8, "掛け金 0円"},
        {form->Label11, "勝ち 0回"},
        {form->Label12, "負け 0回"},
        {form->Label13, "メッセージ Good Luck!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Name(c.widget), c.name) << c.widget->objectName().toStdString();
    // Every button also tells what it does.
    for (TButton* button : form->Buttons())
        EXPECT_NE(Description(button), "") << button->objectName().toStdString();
    EXPECT_EQ(Description(form->Button7), "掛け金の欄に 2 を書き足します");
    // The accelerator is still reported, apart from the name.
    EXPECT_EQ(Interface(form->Button1)->text(QAccessible::Accelerator).toStdString(), "Alt+B");
}

TEST_F(AccessibilityTest, CardsAreNamedAsTheyAppearAndTheHiddenCardOnlyAfterStand) {
    // Dealer: king of spades and the nine of hearts (19); player: ace of diamonds and seven
    // of clubs (18), then the two of spades from a HIT.
    BetOn({{0, 13}, {1, 9}}, {{2, 1}, {3, 7}, {0, 2}});
    EXPECT_EQ(CardNames(), Table({}));
    EXPECT_EQ(Name(form->Label7), "所持金 400円");
    EXPECT_EQ(Name(form->Label8), "掛け金 100円");

    clock.Advance(500);
    EXPECT_EQ(CardNames(), Table({"スペードのキング"}));
    clock.Advance(1000);
    EXPECT_EQ(CardNames(), Table({"スペードのキング", "裏向き"}, {"ダイヤのエース"}));
    clock.Advance(500);
    EXPECT_EQ(CardNames(), Table({"スペードのキング", "裏向き"}, {"ダイヤのエース", "クラブの7"}));
    EXPECT_EQ(Name(form->Label2), "ディーラーの合計 ?");
    EXPECT_EQ(Name(form->Label4), "プレイヤーの合計 18");

    Hit(1);
    EXPECT_EQ(CardNames(), Table({"スペードのキング", "裏向き"},
                                 {"ダイヤのエース", "クラブの7", "スペードの2"}));
    EXPECT_EQ(Name(form->Label4), "プレイヤーの合計 20");

    Click(form->Button3);
    EXPECT_EQ(Name(form->SlotImage(2)), "ディーラー 2枚目、裏向き") << "revealed before its step";
    clock.Advance(500);
    EXPECT_EQ(Name(form->SlotImage(2)), "ディーラー 2枚目、ハートの9");
    clock.RunUntilIdle();
    EXPECT_EQ(Name(form->Label2), "ディーラーの合計 19");
    EXPECT_EQ(Name(form->Label13), "メッセージ WIN!");
    EXPECT_EQ(Name(form->Label11), "勝ち 1回");
    EXPECT_EQ(Name(form->Label7), "所持金 " + form->Label7->text().toStdString() + "円");
    EXPECT_EQ(Name(form->Label8), "掛け金 0円");

    Click(form->Button4);
    EXPECT_EQ(CardNames(), Table({}));
    EXPECT_EQ(Name(form->Label2), "ディーラーの合計 0");
    EXPECT_EQ(Name(form->Label13), "メッセージ Good Luck!");
}

TEST_F(AccessibilityTest, BurstIsSaidAfterABustAndStandAgainAfterTheResult) {
    DealHand({10, 7}, {10, 6, 10});
    EXPECT_EQ(Name(form->Button3), "STAND");
    Hit(1);
    ASSERT_EQ(form->Button3->text(), "BURST(&S)");
    EXPECT_EQ(Name(form->Button3), "BURST");
    EXPECT_EQ(Name(form->Label4), "プレイヤーの合計 26");
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(Name(form->Button3), "STAND");
    EXPECT_EQ(Name(form->Label13), "メッセージ LOSE!");
    EXPECT_EQ(Name(form->Label12), "負け 1回");
}

TEST_F(AccessibilityTest, APictureThatFailsToLoadLeavesTheNameOfWhatIsShown) {
    ErrorBoxCatcher boxes;
    assets.Remove("closed.bmp");
    BetOn({{0, 10}, {1, 8}}, {{2, 10}, {3, 9}});
    clock.Advance(2000);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(CardNames(), Table({"スペードの10", "空き"}, {"ダイヤの10", "クラブの9"}));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    Click(form->Button3);
    clock.Advance(500);
    EXPECT_EQ(Name(form->SlotImage(2)), "ディーラー 2枚目、ハートの8");
}

} // namespace
