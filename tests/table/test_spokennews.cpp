// What a screen reader is sent while hands are played, at the accessibility interface: the
// news shown on the notification line and the focus reports, in order, each with the name
// it carried when it was sent.

#include "tests/support/tablefixture/tablefixture.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <string>
#include <vector>

namespace {

using News = std::vector<std::string>;

struct Heard {
    News news;
    std::vector<std::string> focus; // the names of the objects reported as focused
};
Heard* heard = nullptr;

void RecordEvent(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!heard || !iface)
        return;
    const std::string name = iface->text(QAccessible::Name).toStdString();
    if (event->type() == QAccessible::ObjectShow && iface->role() == QAccessible::Notification)
        heard->news.push_back(name);
    else if (event->type() == QAccessible::Focus)
        heard->focus.push_back(name);
}

std::string Name(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name).toStdString() : "(no interface)";
}

class SpokenNewsTest : public TableTest {
protected:
    void SetUp() override {
        // Qt sends accessibility events only while a screen reader listens: the platform
        // is told that one does, and the events come here instead of to the bridge.
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        ASSERT_NE(platform, nullptr);
        platform->setActive(true);
        previousHandler_ = QAccessible::installUpdateHandler(RecordEvent);
        heard = &heard_;
        TableTest::SetUp();
        OpenTable();
        Told();
    }
    void TearDown() override {
        TableTest::TearDown();
        heard = nullptr;
        QAccessible::installUpdateHandler(previousHandler_);
        if (QPlatformAccessibility* platform =
                QGuiApplicationPrivate::platformIntegration()->accessibility())
            platform->setActive(false);
    }

    // Bets on a deal whose cards are given as (suit, rank), each row's first two dealt and
    // the later ones the dealer's draws and the player's hits; the opening cards are not
    // shown yet.
    void BetOn(const std::vector<std::pair<int, int>>& dealer,
               const std::vector<std::pair<int, int>>& player, const QString& stake = "100") {
        const auto value = [](std::pair<int, int> card) {
            return card.second == 1 ? 11 : std::min(card.second, 10);
        };
        ArrangeDeal(
            Cards({value(dealer[0]), value(dealer[1])}, {value(player[0]), value(player[1])}));
        PlaceBet(stake);
        ASSERT_EQ(Visible(), "Label8");
        SetCards(dealer, player);
    }
    void SetCards(const std::vector<std::pair<int, int>>& dealer,
                  const std::vector<std::pair<int, int>>& player) {
        for (std::size_t i = 0; i < dealer.size(); ++i)
            SetCard(GameState, kFirstDealerSlot + int(i), dealer[i].first, dealer[i].second);
        for (std::size_t i = 0; i < player.size(); ++i)
            SetCard(GameState, kFirstPlayerSlot + int(i), player[i].first, player[i].second);
    }

    // The news told since the last call, once the handlers have returned. Every object
    // reported as focused meanwhile had a name; the last of them is kept.
    News Told() {
        QCoreApplication::processEvents();
        for (const std::string& name : heard_.focus)
            EXPECT_NE(name, "") << "the focus was reported on an object without a name";
        if (!heard_.focus.empty())
            lastFocus = heard_.focus.back();
        heard_.focus.clear();
        News news;
        news.swap(heard_.news);
        return news;
    }

    std::string lastFocus;

private:
    Heard heard_;
    QAccessible::UpdateHandler previousHandler_ = nullptr;
};

TEST_F(SpokenNewsTest, AHandByKeyboardTellsEachCardTheTotalsTheResultAndTheBankroll) {
    // Dealer: king of spades and nine of hearts (19); player: ace of diamonds and seven of
    // clubs (18), then the two of spades from HIT (20).
    ArrangeDeal(Cards({10, 9}, {11, 7}));
    form->Edit1->setText("100");
    Key(Qt::Key_Tab); // BET places the stake as the focus arrives, and hides itself
    ASSERT_EQ(Visible(), "Label8");
    SetCards({{0, 13}, {1, 9}}, {{2, 1}, {3, 7}, {0, 2}});
    EXPECT_EQ(Told(), News{"所持金 400円。掛け金 100円。カードを配っています"});
    // Qt reported BET as it got the focus, after the table it passed the focus on to; the
    // table where the focus rests is reported last.
    EXPECT_EQ(lastFocus, "テーブル、カードを配っています");

    clock.Advance(500);
    EXPECT_EQ(Told(), News{"ディーラー 1枚目、スペードのキング"});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{"プレイヤー 1枚目、ダイヤのエース"});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{"ディーラー 2枚目、裏向き"});
    clock.Advance(500);
    EXPECT_EQ(Told(),
              News{"プレイヤー 2枚目、クラブの7。プレイヤーの合計 18。HIT は H、STAND は S"});

    Key(Qt::Key_H);
    EXPECT_EQ(Told(), News{"プレイヤー 3枚目、スペードの2。プレイヤーの合計 20"});
    Key(Qt::Key_S);
    EXPECT_EQ(Told(), News{"ディーラーの番です"});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{"ディーラー 2枚目、ハートの9"});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{"ディーラーの合計 19。WIN!。所持金 600円。勝ち 1回。NEXT は N"});
    EXPECT_EQ(Name(form->TableArea), "テーブル、NEXT は N");

    Key(Qt::Key_N);
    EXPECT_EQ(Told(), News{"Good Luck!。掛け金を入れて BET"});
    EXPECT_EQ(lastFocus, "掛け金");
}

TEST_F(SpokenNewsTest, ABustThatEndsTheGameTellsBurstTheResultAndGameOver) {
    BetOn({{0, 10}, {1, 7}}, {{2, 10}, {3, 6}, {0, 13}}, "500");
    clock.Advance(2000);
    Told();
    Click(form->Button2); // the focus is on HIT, which hides itself
    EXPECT_EQ(Told(),
              News{"プレイヤー 3枚目、スペードのキング。プレイヤーの合計 26。BURST、S で進みます"});
    EXPECT_EQ(lastFocus, "テーブル、BURST、S で進みます");
    Key(Qt::Key_S);
    EXPECT_EQ(Told(), News{"ディーラーの番です"});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{"ディーラー 2枚目、ハートの7"});
    clock.Advance(500);
    EXPECT_EQ(Told(),
              News{"ディーラーの合計 17。LOSE!。GAME OVER!。所持金 0円。負け 1回。やり直しは F5"});
    EXPECT_EQ(Name(form->TableArea), "テーブル、GAME OVER!、やり直しは F5");
}

TEST_F(SpokenNewsTest, TheSameHandTwiceIsToldTwice) {
    // Two hands in a row with the same cards and result: every step of the second is
    // told again, although its words are those of the first.
    std::vector<News> hands;
    for (int hand = 0; hand < 2; ++hand) {
        BetOn({{0, 10}, {1, 8}}, {{2, 10}, {3, 8}});
        News told = Told();
        for (int step = 0; step < 4; ++step) {
            clock.Advance(500);
            const News card = Told();
            told.insert(told.end(), card.begin(), card.end());
        }
        Click(form->Button3);
        clock.Advance(500);
        Told();
        clock.Advance(500);
        const News result = Told();
        told.insert(told.end(), result.begin(), result.end());
        hands.push_back(told);
        Click(form->Button4);
        Told();
    }
    EXPECT_EQ(hands[0].size(), 6U);
    EXPECT_EQ(hands[1], hands[0]);
    EXPECT_EQ(hands[1].back(), "ディーラーの合計 18。DRAW!。所持金 500円。NEXT は N");
}

TEST_F(SpokenNewsTest, TheAdvisorIsToldWhatItShowsAfterTheTablesOwnNews) {
    Key(Qt::Key_F2);
    EXPECT_EQ(Told(), News{"アドバイザー。最善手での期待値 +1.36%。1 勝負あたり、賭け金に対して"});
    // Dealer: king of spades up; player: ten of diamonds and six of clubs, hard 16.
    BetOn({{0, 13}, {1, 7}}, {{2, 10}, {3, 6}});
    News told = Told();
    for (int step = 0; step < 4; ++step) {
        clock.Advance(500);
        const News card = Told();
        told.insert(told.end(), card.begin(), card.end());
    }
    const std::string advice = "アドバイザー。HIT \u22120.57、STAND \u22120.58。HIT が有利。"
                               "次のカードでバーストする確率 61.5%。ディーラーのバースト 21.2%";
    EXPECT_EQ(told, (News{"所持金 400円。掛け金 100円。カードを配っています",
                          "ディーラー 1枚目、スペードのキング", "プレイヤー 1枚目、ダイヤの10",
                          "ディーラー 2枚目、裏向き",
                          "プレイヤー 2枚目、クラブの6。プレイヤーの合計 16。HIT は H、STAND は S",
                          advice}));
    Key(Qt::Key_F2);
    Key(Qt::Key_S);
    EXPECT_EQ(Told(), News{"ディーラーの番です"}) << "the closed advisor said something";
}

TEST_F(SpokenNewsTest, NothingIsToldWhileAnotherWindowHasTheFocus) {
    QLineEdit other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    BetOn({{0, 10}, {1, 8}}, {{2, 10}, {3, 9}});
    clock.Advance(500);
    EXPECT_EQ(Told(), News{});
}

TEST_F(SpokenNewsTest, EscapeInTheMenuBarGivesTheFocusBackToTheTable) {
    // Alt+B while the menu bar holds the focus places the stake and hides the field that
    // the bar would hand the focus back to.
    form->Edit1->setText("100");
    form->menuBar()->setFocus(Qt::MenuBarFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), form->menuBar());
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(Visible(), "Label8");
    Key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(FocusName(), "TableArea");
    clock.Advance(2000);
    Key(Qt::Key_H); // the plain letters work again
    EXPECT_EQ(GameState.CardPos, 10);
}

} // namespace
