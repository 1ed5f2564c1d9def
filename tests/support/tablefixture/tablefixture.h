#pragma once
// The card table driven offscreen: tiny stand-in pictures in a temporary current folder,
// a test clock for the game's timers, the sounds it plays noted (and handed on to the
// system's player), and deals arranged by choosing the time of day the generator is seeded
// from.

#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/assetfolder.h"
#include "tests/support/testclock/testclock.h"
#include "tests/support/testsounds/testsounds.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using DealWanted = std::function<bool(const TGameState&)>;

// Card values dealt to the first slots of each row (slots 1, 2, ... and 8, 9, ...), as
// counted before any ace is softened: 2 to 10, 10 for every face card, 11 for an ace; 0
// stands for any card.
DealWanted Cards(std::vector<int> dealer, std::vector<int> player);

// The first time of day (from `from` on) whose deal gives what is wanted.
std::uint32_t FindDeal(TestClock& clock, const DealWanted& wanted, std::uint32_t from = 0);

// The names of the visible controls among Edit1, Label8 and Button1 to Button15, in that
// order, separated by blanks.
std::string VisibleControls(const TForm1& form);

// VisibleControls of a table that waits for a stake.
inline const std::string kBetting = "Edit1 Button1 Button5 Button6 Button7 Button8 Button9 "
                                    "Button10 Button11 Button12 Button13 Button14 Button15";

// Writes a small bitmap for every picture the table opens: the 52 cards, "no.bmp" and
// "closed.bmp".
void WritePictures(const AssetFolder& folder);

class TableTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the table (FormCreate runs), shows it and makes it the active window.
    void OpenTable();

    // Seeds the next deal so that it gives what is wanted.
    void ArrangeDeal(const DealWanted& wanted);
    // Types the stake into the stake field and clicks BET with the mouse.
    void PlaceBet(const QString& stake);
    // Arranges the deal, bets and lets the four opening cards appear.
    void DealHand(const DealWanted& wanted, const QString& stake = "100");
    // Deals a hand with the card values given for each row, slots 1, 2, ... and 8, 9, ...
    // (as in Cards, without 0): the first two of each row come from the seeded deal, the
    // later ones (the dealer's draws, the player's hits) are put in their slots right after
    // the BET. Then the four opening cards appear.
    void DealHand(const std::vector<int>& dealer, const std::vector<int>& player,
                  const QString& stake = "100");
    // Clicks HIT that many times.
    void Hit(int times);
    // Plays the hand out from wherever it stands (STAND, the reveal and the result) and
    // clicks NEXT (or Restart when the game is over), so that the table waits for the next
    // stake.
    void FinishHand();
    // Clicks a visible button with the mouse.
    void Click(TButton* button);
    // Presses a key where the keyboard focus is (in the active window).
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    // VisibleControls of the table.
    std::string Visible() const;
    // The picture file the slot shows ("" before any).
    std::string PictureIn(int slot) const;
    std::string FocusName() const;

    AssetFolder assets{AssetFolder::Contents::Empty};
    TestClock clock;
    TestSounds sounds;
    std::unique_ptr<TForm1> form;
};
