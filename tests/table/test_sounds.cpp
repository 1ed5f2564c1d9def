// What the table plays, and when: each card's sound holds the table until it has played
// out (the next card waits for it), and the result's plays in the background, win.wav for
// every winning hand, lose.wav for every lost one, nothing for a draw. The sounds are noted
// by the fixture's player (TestSounds) as the real window plays them.

#include "record/settings.h"
#include "rules/settlement.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <vector>

namespace {

using Played = TestSounds::Played;

const Played kCard{"hit.wav", SoundMode::Sync};
const Played kWinSound{"win.wav", SoundMode::Async};
const Played kLoseSound{"lose.wav", SoundMode::Async};

std::vector<Played> CardSounds(int count) {
    return std::vector<Played>(static_cast<std::size_t>(count), kCard);
}

class HandSounds : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

TEST_F(HandSounds, EachCardWaitsForItsSound) {
    ArrangeDeal(Cards({10, 7}, {2, 3}));
    PlaceBet("100");
    EXPECT_EQ(sounds.Take(), CardSounds(0)) << "BET itself is silent";
    // The hits to come: 10, 20, then over 21.
    SetCard(GameState, kFirstPlayerSlot + 2, 3, 5);
    SetCard(GameState, kFirstPlayerSlot + 3, 3, 10);
    SetCard(GameState, kFirstPlayerSlot + 4, 3, 10);
    for (int card = 1; card <= 4; ++card) {
        clock.Advance(*clock.NextDue() - clock.Now());
        EXPECT_EQ(sounds.Take(), CardSounds(1)) << "opening card " << card;
    }
    for (const char* total : {"10", "20", "30"}) {
        Click(form->Button2);
        ASSERT_EQ(form->Label4->text().toStdString(), total);
        EXPECT_EQ(sounds.Take(), CardSounds(1)) << "HIT to " << total;
    }
    EXPECT_EQ(Visible(), "Label8 Button3") << "BURST is left";
}

struct ResultCase {
    const char* name;
    std::vector<int> dealer; // as in DealHand
    std::vector<int> player; // the opening cards, then the hits
    const char* stake;
    const char* result;
    std::vector<Played> sound; // at the result step
};

TEST_F(HandSounds, EachResultHasItsOwnSoundInTheBackground) {
    const ResultCase cases[] = {
        {"black jack", {10, 9}, {11, 10}, "100", kBlackJack, {kWinSound}},
        {"seven cards", {10, 11}, {2, 2, 3, 2, 3, 4, 2}, "100", kSevenCards, {kWinSound}},
        {"six cards", {10, 10}, {2, 3, 2, 4, 3, 5}, "100", kSixCards, {kWinSound}},
        {"three sevens", {10, 11}, {7, 7, 7}, "100", kThreeSeven, {kWinSound}},
        {"a higher total", {10, 8}, {10, 9}, "100", kWin, {kWinSound}},
        {"a dealer bust", {10, 6, 6}, {10, 8}, "100", kWin, {kWinSound}},
        {"equal totals", {10, 10}, {10, 10}, "100", kDraw, {}},
        {"a drawn dealer's equal total", {10, 6, 2}, {10, 8}, "100", kDraw, {}},
        {"a lower total", {10, 9}, {10, 7}, "100", kLose, {kLoseSound}},
        {"a bust", {10, 6, 10}, {10, 6, 10}, "100", kLose, {kLoseSound}},
        {"the whole bankroll lost", {10, 9}, {10, 7}, "500", kLose, {kLoseSound}},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.name);
        form->Repeat1->trigger(); // a new game: 500, no counts
        DealHand(c.dealer, c.player, c.stake);
        Hit(static_cast<int>(c.player.size()) - 2);
        sounds.Take();
        Click(form->Button3); // STAND, or BURST
        ASSERT_EQ(GameState.ResultText, c.result);

        // The dealer's cards turn with their sounds, each one waited for; the result's sound
        // comes with the result, and the table does not wait for it.
        const int dealerCards = GameState.DealerCount;
        clock.Advance(dealerCards * 500 - 1);
        EXPECT_EQ(sounds.Take(), CardSounds(dealerCards - 1)) << "the dealer's cards turned";
        clock.Advance(1);
        ASSERT_EQ(form->Label13->text().toStdString(), GameState.Money > 0 ? c.result : kGameOver);
        EXPECT_EQ(sounds.Take(), c.sound) << "at the result " << c.result;
        clock.RunUntilIdle();
        EXPECT_EQ(sounds.Take(), CardSounds(0)) << "after the result";
    }
}

// The sound switch of the game menu: on by default, kept in the settings, and with it off
// nothing is played and nothing waits, while every step keeps its time.
class SoundSwitch : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        CurrentSettings() = GameSettings{};
        OpenTable();
    }
    void TearDown() override {
        TableTest::TearDown();
        CurrentSettings() = GameSettings{};
    }

    // Plays one hand with a hit and a dealer's draw to its result; the times of its timed
    // steps after the BET, and after the STAND.
    std::vector<std::int64_t> TimedSteps() {
        std::vector<std::int64_t> times;
        const auto runSteps = [&] {
            const std::int64_t start = clock.Now();
            while (const auto due = clock.NextDue()) {
                times.push_back(*due - start);
                clock.Advance(*due - clock.Now());
            }
        };
        ArrangeDeal(Cards({10, 6}, {5, 4}));
        PlaceBet("100");
        SetCard(GameState, kFirstPlayerSlot + 2, 3, 10);
        SetCard(GameState, kFirstDealerSlot + 2, 3, 2);
        runSteps();
        Click(form->Button2);
        EXPECT_EQ(form->Label4->text().toStdString(), "19") << "HIT shows its card at once";
        Click(form->Button3);
        runSteps();
        EXPECT_EQ(form->Label13->text().toStdString(), kWin);
        Click(form->Button4);
        return times;
    }

    StoreFolder store;
};

TEST_F(SoundSwitch, IsOnByDefaultAndKeptForTheNextStart) {
    EXPECT_TRUE(form->KG1->actions().contains(form->Sound1));
    EXPECT_TRUE(form->Sound1->isCheckable());
    EXPECT_TRUE(form->Sound1->isChecked());

    form->Sound1->trigger();
    EXPECT_FALSE(form->Sound1->isChecked());
    EXPECT_EQ(ReadSettings().settings, (GameSettings{false, LanguageChoice::Automatic}));

    // The next start reads the settings into CurrentSettings; a new table takes them.
    CurrentSettings() = ReadSettings().settings;
    OpenTable();
    EXPECT_FALSE(form->Sound1->isChecked());
    form->Sound1->trigger();
    EXPECT_TRUE(ReadSettings().settings.sound);
}

TEST_F(SoundSwitch, OffPlaysNothingWaitsForNothingAndKeepsTheTiming) {
    const std::vector<std::int64_t> withSound = TimedSteps();
    EXPECT_EQ(sounds.Take().size(), 8u) << "four dealt, one hit, two turned, the win";

    form->Sound1->trigger();
    const std::vector<std::int64_t> silent = TimedSteps();
    EXPECT_EQ(sounds.Take(), CardSounds(0)) << "no sound is started";
    EXPECT_EQ(silent, withSound);
    EXPECT_EQ(silent, (std::vector<std::int64_t>{500, 1000, 1500, 2000, 500, 1000, 1500}));

    form->Sound1->trigger();
    TimedSteps();
    EXPECT_EQ(sounds.Take().size(), 8u) << "switched on again";
}

} // namespace
