#pragma once
// What the reliability tests share: a snapshot of everything the table holds and shows, to
// see that a refused input or a failed step changed nothing it should not have, and an
// oracle of our own for the outcome of a hand, worked out from the dealt cards alone.

#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/elapsed.h"
#include "tests/support/testclock/testclock.h"

#include <QString>
#include <string>
#include <vector>

// The game state, every label, the stake field, the visible controls, the pictures, the
// focus and whether any timer is pending.
struct TableSnapshot {
    std::vector<std::pair<std::string, std::string>> items; // name, value
};

TableSnapshot Snapshot(const TForm1& form, const TestClock& clock);
// The items that differ, one per line as "name: before -> after" (long values shortened);
// empty when both are the same.
std::string Differences(const TableSnapshot& before, const TableSnapshot& after);

// A text for a test's name or message: long texts shortened, control characters and
// non-ASCII shown as escapes.
std::string Printable(const QString& text, int keep = 40);

// A hand worked out from its cards: the suit letters and rank texts in GameState, the number
// of player cards in play (CardPos) and the stake. Totals count a face card 10 and an ace 11
// unless that would pass 21; the dealer draws from slot 3 on while under 17 and never past
// slot 7.
struct HandOutcome {
    int playerTotal = 0;
    int dealerTotal = 0;
    int dealerCards = 0;
    std::string result; // one of the seven result texts
    int returned = 0;   // what comes back to the bankroll, the stake included
    int wins = 0, losses = 0;
};

// The value of the slot's card by its rank, an ace counting 1.
int HardValue(const TGameState& state, int slot);
// Best total of the cards in slots first..last: aces count 11 while the total stays 21 or less.
int BestTotal(const TGameState& state, int first, int last);
HandOutcome WorkOutHand(const TGameState& state, int stake);

// Resident memory of this process in kB (VmRSS of /proc/self/status), 0 where unknown.
long ResidentKb();

// True in a build with AddressSanitizer.
constexpr bool kAddressSanitizer =
#if defined(__SANITIZE_ADDRESS__)
    true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    true;
#else
    false;
#endif
#else
    false;
#endif
