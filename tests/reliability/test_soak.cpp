// Long play: a random player plays at least 10,000 hands through the real window on the
// test clock, with random stakes (some refused, some not numbers at all), hits, stands,
// restarts and NEXT, by mouse and by keyboard. After every hand the bankroll, the counts and
// the totals must be what an oracle of this test's own makes of the dealt cards (the
// settlement table applied to the card ranks, not the program's own settlement), and every
// label must show the state. Memory must stay flat: the resident size after the last
// thousand hands is compared with the size after the first thousand.
//
//   BJ_SOAK_HANDS  number of hands (default 10,000; 4,000 under AddressSanitizer, where
//                  memory is not compared: freed memory is held in quarantine)
//   BJ_SOAK_SEED   seed of the random player (default fixed, printed)
//
// Prints the hands per second. Sounds return at once: the tests point the sound player at
// an audio server that does not exist.

#include "platform/errorbox.h"
#include "rules/settlement.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <limits>
#include <map>
#include <random>

namespace {

int FromEnvironment(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

class Soak : public TableTest {
protected:
    void SetUp() override {
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        TableTest::SetUp();
        // The game's own sounds, which the sound player reads and then cannot play.
        for (const char* name : {"hit.wav", "win.wav", "lose.wav"})
            QFile::copy(QDir(AssetFolder::SourceDir()).filePath(name), assets.File(name));
        SetApplicationTitle(kTableCaption);
        OpenTable();
    }

    int Roll(int n) { return int(random() % std::uint32_t(n)); }
    bool Chance(int percent) { return Roll(100) < percent; }

    std::string Label(QLabel* label) const { return label->text().toStdString(); }

    // What the table holds and shows once the game has been (re)started.
    void ExpectNewGame() {
        EXPECT_EQ(GameState.Money, 500);
        EXPECT_EQ(GameState.Wins, 0);
        EXPECT_EQ(GameState.Losses, 0);
        EXPECT_EQ(Label(form->Label7), "500");
        EXPECT_EQ(Label(form->Label11), "0");
        EXPECT_EQ(Label(form->Label12), "0");
        wins = losses = draws = settled = 0;
        ExpectBetting();
    }

    // The table waiting for a stake: the empty places, the betting controls, no timers.
    void ExpectBetting() {
        EXPECT_EQ(VisibleControls(*form), kBetting);
        EXPECT_EQ(Label(form->Label2), "0");
        EXPECT_EQ(Label(form->Label4), "0");
        EXPECT_EQ(Label(form->Label13), kGoodLuck);
        EXPECT_EQ(Label(form->Label7), std::to_string(GameState.Money));
        EXPECT_TRUE(form->Edit1->text().isEmpty());
        for (int slot = 1; slot <= kSlotCount; ++slot)
            EXPECT_EQ(PictureIn(slot), "no.bmp") << "slot " << slot;
        EXPECT_FALSE(clock.NextDue().has_value());
    }

    void Restart() {
        if (Chance(50))
            form->Repeat1->trigger();
        else
            Key(Qt::Key_F5);
        ++restarts;
        ExpectNewGame();
    }

    // The error box took the activation; the window system gives it back when it closes.
    void BackToTable() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void TypeStake(const QString& text) {
        if (Chance(50) && !text.isEmpty() && text.count(QRegularExpression("[^0-9]")) == 0) {
            Click(form->Button15); // CLEAR, then the keypad
            for (QChar digit : text)
                Click(form->Buttons()[std::size_t(digit.digitValue()) + 4]);
            EXPECT_EQ(form->Edit1->text(), text);
        } else {
            form->Edit1->setText(text);
        }
    }

    // BET by mouse, by Alt+B in the stake field, or by tabbing onto the button.
    void PressBet() {
        switch (Roll(3)) {
        case 0:
            Click(form->Button1);
            break;
        case 1:
            form->Edit1->setFocus();
            Key(Qt::Key_B, Qt::AltModifier);
            break;
        default:
            form->Edit1->setFocus();
            Key(Qt::Key_Tab);
            break;
        }
    }

    // Stakes that are refused: text that is no number (one box each) and numbers out of
    // range (silently). Nothing may change either way.
    void RefusedStake() {
        static const char* const kNotNumbers[] = {"",    "abc",         "1 0", "５",
                                                  "12x", "99999999999", "$"};
        const bool number = Chance(50);
        QString text;
        if (number) {
            const int kinds[] = {0, -1 - Roll(1000), GameState.Money + 1 + Roll(1000)};
            text = QString::number(kinds[Roll(3)]);
        } else {
            text = QString::fromUtf8(kNotNumbers[Roll(std::size(kNotNumbers))]);
        }
        TypeStake(text);
        const TableSnapshot typed = Snapshot(*form, clock);
        PressBet();
        if (number) {
            EXPECT_EQ(boxes.Count(), 0) << Printable(text);
        } else {
            ASSERT_EQ(boxes.Messages(),
                      QStringList{QString("'\u2068%1\u2069' は整数ではありません.").arg(text)});
            BackToTable();
        }
        boxes.Clear();
        const TableSnapshot after = Snapshot(*form, clock);
        // Only the focus may have moved (onto BET); the text stays in the field.
        TableSnapshot expected = typed;
        for (std::size_t i = 0; i < expected.items.size(); ++i)
            if (expected.items[i].first == "focus")
                expected.items[i].second = after.items[i].second;
        EXPECT_EQ(Differences(expected, after), "") << "stake " << Printable(text);
        ++refused;
        form->Edit1->clear();
    }

    int ChooseStake() {
        const int money = GameState.Money;
        switch (Roll(10)) {
        case 0:
            return money; // the whole bankroll
        case 1:
        case 2:
            return 1 + Roll(std::max(1, money / 2));
        default:
            return 1 + Roll(std::min(money, 50));
        }
    }

    void PlayHand() {
        if (Chance(5)) {
            ASSERT_NO_FATAL_FAILURE(RefusedStake());
        }
        if (Chance(1)) {
            ASSERT_NO_FATAL_FAILURE(Restart());
        }

        // The stake.
        const int stake = ChooseStake();
        const int money = GameState.Money;
        const int wonBefore = GameState.Wins, lostBefore = GameState.Losses;
        clock.SetTimeOfDay(std::uint32_t(random() % 86'400'000u));
        TypeStake(QString::number(stake));
        PressBet();
        ASSERT_EQ(VisibleControls(*form), "Label8") << "stake " << stake << " of " << money;
        EXPECT_EQ(GameState.Money, money - stake);
        EXPECT_EQ(GameState.Bet, stake);
        EXPECT_EQ(Label(form->Label7), std::to_string(money - stake));
        EXPECT_EQ(Label(form->Label8), std::to_string(stake));

        // The opening cards, at once or step by step.
        if (Chance(50)) {
            clock.Advance(2000);
        } else {
            for (int step = 0; step < 4; ++step)
                clock.Advance(500);
        }
        const int dealt = BestTotal(GameState, 8, 9);
        EXPECT_EQ(Label(form->Label4), std::to_string(dealt));
        EXPECT_EQ(Label(form->Label2), "?");
        EXPECT_EQ(VisibleControls(*form),
                  dealt == 21 ? "Label8 Button3" : "Label8 Button2 Button3");
        for (int slot : {1, 8, 9})
            EXPECT_EQ(PictureIn(slot), CardPicture(slot));
        EXPECT_EQ(PictureIn(2), "closed.bmp");

        // Hits, up to a total the player fancies this hand; now and then all the way, for
        // the six- and seven-card hands, or even on 21.
        const int standAt = Chance(2) ? 22 : Chance(10) ? 21 : 12 + Roll(10);
        while (form->Button2->isVisible() && BestTotal(GameState, 8, GameState.CardPos) < standAt) {
            if (Chance(50))
                Click(form->Button2);
            else
                Key(Qt::Key_H, Qt::AltModifier);
            ++hits;
            const int n = GameState.CardPos;
            const int total = BestTotal(GameState, 8, n);
            EXPECT_EQ(PictureIn(n), CardPicture(n));
            EXPECT_EQ(Label(form->Label4), std::to_string(total));
            if (total > 21) {
                EXPECT_EQ(VisibleControls(*form), "Label8 Button3");
                EXPECT_EQ(form->Button3->text().toStdString(), "BURST(&S)");
            } else if (n == kLastPlayerSlot) {
                EXPECT_EQ(VisibleControls(*form), "Label8 Button3");
            }
            if (!form->Button2->isVisible()) {
                EXPECT_EQ(form->Button3->geometry(), QRect(360, 216, 113, 25));
            }
        }

        // Now and then the player walks away from the hand.
        if (Chance(1)) {
            ASSERT_NO_FATAL_FAILURE(Restart());
            return;
        }

        const HandOutcome hand = WorkOutHand(GameState, stake);
        if (Chance(70))
            Click(form->Button3);
        else
            Key(Qt::Key_S, Qt::AltModifier);
        clock.RunUntilIdle();

        // The settlement, against the oracle.
        const std::int64_t expectedMoney = std::min<std::int64_t>(
            std::int64_t(money) - stake + hand.returned, std::numeric_limits<int>::max());
        EXPECT_EQ(GameState.ResultText, hand.result);
        EXPECT_EQ(GameState.Money, expectedMoney) << hand.result << ", stake " << stake;
        EXPECT_EQ(GameState.Wins, wonBefore + hand.wins);
        EXPECT_EQ(GameState.Losses, lostBefore + hand.losses);
        EXPECT_EQ(GameState.PlayerTotal, hand.playerTotal);
        EXPECT_EQ(GameState.DealerTotal, hand.dealerTotal);
        EXPECT_EQ(GameState.DealerCount, hand.dealerCards);
        wins += hand.wins;
        losses += hand.losses;
        draws += hand.result == kDraw ? 1 : 0;
        ++settled;
        ++results[hand.result];
        // The counts add up over the game.
        EXPECT_EQ(GameState.Wins, wins);
        EXPECT_EQ(GameState.Losses, losses);
        EXPECT_EQ(wins + losses + draws, settled);

        // What the table shows.
        const bool over = GameState.Money <= 0;
        EXPECT_EQ(Label(form->Label2), std::to_string(hand.dealerTotal));
        EXPECT_EQ(Label(form->Label4), std::to_string(hand.playerTotal));
        EXPECT_EQ(Label(form->Label7), std::to_string(GameState.Money));
        EXPECT_EQ(Label(form->Label8), "0");
        EXPECT_EQ(Label(form->Label11), std::to_string(GameState.Wins));
        EXPECT_EQ(Label(form->Label12), std::to_string(GameState.Losses));
        EXPECT_EQ(Label(form->Label13), over ? kGameOver : hand.result);
        EXPECT_EQ(VisibleControls(*form), over ? "Label8" : "Label8 Button4");
        EXPECT_EQ(form->Button3->text().toStdString(), "STAND(&S)");
        EXPECT_EQ(form->Button3->geometry(), QRect(424, 216, 81, 25));
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            const bool shown =
                slot <= hand.dealerCards || (slot >= kFirstPlayerSlot && slot <= GameState.CardPos);
            EXPECT_EQ(PictureIn(slot), shown ? CardPicture(slot) : "no.bmp") << "slot " << slot;
        }
        EXPECT_EQ(boxes.Count(), 0) << boxes.Messages().join(" | ").toStdString();

        // On to the next hand, or a new game.
        if (over || Chance(1)) {
            games += over ? 1 : 0;
            ASSERT_NO_FATAL_FAILURE(Restart());
            return;
        }
        if (Chance(60))
            Click(form->Button4);
        else
            Key(Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(GameState.Money, expectedMoney);
        ExpectBetting();
    }

    std::mt19937 random;
    ErrorBoxCatcher boxes;
    int wins = 0, losses = 0, draws = 0, settled = 0;
    int refused = 0, restarts = 0, games = 0, hits = 0;
    std::map<std::string, int> results;
};

TEST_F(Soak, TenThousandHandsThroughTheWindowStayExactAndFlat) {
    const int hands = FromEnvironment("BJ_SOAK_HANDS", kAddressSanitizer ? 4000 : 10'000);
    const int seed = FromEnvironment("BJ_SOAK_SEED", 20240501);
    random.seed(std::uint32_t(seed));
    std::cout << "soak: " << hands << " hands, seed " << seed << "\n";

    const bool compareMemory = !kAddressSanitizer && hands >= 4000;
    long rssAfterFirst = 0;
    std::vector<long> rssLast;
    const double took = ElapsedMs([&] {
        for (int hand = 1; hand <= hands; ++hand) {
            PlayHand();
            // Let the window paint what changed and run what was posted.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (HasFailure()) {
                ADD_FAILURE() << "stopped at hand " << hand << " of seed " << seed;
                return;
            }
            if (hand == 1000)
                rssAfterFirst = ResidentKb();
            if (hand > hands - 1000 && hand % 100 == 0)
                rssLast.push_back(ResidentKb());
        }
    });
    const double perSecond = hands / (took / 1000);
    std::cout << "soak: " << hands << " hands in " << took / 1000 << " s: " << perSecond
              << " hands per second\n";
    std::cout << "soak: " << games << " games lost, " << restarts << " restarts, " << hits
              << " hits, " << refused << " stakes refused\n";
    std::cout << "soak: results";
    for (const auto& [text, count] : results)
        std::cout << " " << text << " " << count;
    std::cout << "\n";
    if (!compareMemory || HasFailure())
        return;
    const long rssEnd = *std::max_element(rssLast.begin(), rssLast.end());
    std::cout << "soak: resident memory " << rssAfterFirst << " kB after 1000 hands, at most "
              << rssEnd << " kB in the last 1000\n";
    // The noise is some tens of kB; a leak of a hundred bytes a hand would show as most of
    // a megabyte.
    EXPECT_LT(rssEnd - rssAfterFirst, 1024) << "memory grew over the hands";
}

} // namespace
