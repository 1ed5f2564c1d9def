// The game after one won hand, for the tests that end it from outside:
//
//   wonhand_game [--error-box]
//
// Starts the game as the program does (the pictures of the current folder, the store of
// XDG_CONFIG_HOME), on a test clock whose time of day deals the dealer 10 and 7 and the
// player 10 and 10, bets 100, stands and lets the hand settle (WIN!: 600 yen, one hand won).
// Then it prints "ready MONEY WINS LOSSES" and runs the event loop until the table closes,
// as the game does, and ends with its exit code. With --error-box it then types the stake
// "abc" and presses BET, and prints "box open" once the error box that opens is up.

#include "app/startup.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/tablefixture/tablefixture.h"
#include "tests/support/testclock/testclock.h"

#include <QApplication>
#include <QTimer>
#include <cstring>
#include <iostream>

int main(int argc, char** argv) {
    PrepareProcess();
    QApplication app(argc, argv);
    TestClock clock;
    StartBlackJack(clock);
    clock.SetTimeOfDay(FindDeal(clock, Cards({10, 7}, {10, 10})));
    Form1->Edit1->setText(QStringLiteral("100"));
    Form1->Button1->click();
    clock.Advance(2000);
    Form1->Button3->click();
    clock.RunUntilIdle();
    std::cout << "ready " << GameState.Money << " " << GameState.Wins << " " << GameState.Losses
              << std::endl;
    if (argc > 1 && std::strcmp(argv[1], "--error-box") == 0) {
        QTimer::singleShot(0, [] {
            // Runs in the box's own event loop, once the box is up.
            QTimer::singleShot(0, [] { std::cout << "box open" << std::endl; });
            Form1->Edit1->setText(QStringLiteral("abc"));
            Form1->Button1->click();
        });
    }
    return RunUntilClosed(app);
}
