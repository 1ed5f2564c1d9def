// One copy of the game that closes on request, for the store tests that need a process of
// their own: two copies closing at the same moment, a disk that fills up.
//
//   reliability_closer MONEY WINS LOSSES [FILE_SIZE_LIMIT]
//
// Starts the game as the program does (offscreen, on a test clock, in the current folder's
// pictures, with the store of XDG_CONFIG_HOME, or of HOME when that is not valid, and the
// program's own signal settings), sets the bankroll and counts, prints "ready" and waits for
// a line on its input. Then, with no file of the process allowed to grow past FILE_SIZE_LIMIT
// bytes if one is given (a full disk, or a limit the user set: writes fail, and the signal
// such a write raises must not end the game), it closes the table as Exit does. It prints
// every error box as "box: <text>", then "closed" if the table closed or "open" if it stayed
// open.

#include "app/startup.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/testclock/testclock.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MONEY WINS LOSSES [FILE_SIZE_LIMIT]\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PrepareProcess();
    QApplication app(argc, argv);
    ErrorBoxCatcher boxes;
    TestClock clock;
    StartBlackJack(clock);
    GameState.Money = std::atoi(argv[1]);
    GameState.Wins = std::atoi(argv[2]);
    GameState.Losses = std::atoi(argv[3]);
    for (const QString& text : boxes.Messages())
        std::cout << "start-up box: " << text.toStdString() << "\n";
    boxes.Clear();
    std::cout << "ready" << std::endl;

    std::string go;
    std::getline(std::cin, go);
    if (argc > 4) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(std::atol(argv[4]));
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    bool closed = false;
    QObject::connect(Form1, &TForm1::closed, [&closed] { closed = true; });
    Form1->Exit1->trigger();

    for (const QString& text : boxes.Messages())
        std::cout << "box: " << text.toStdString() << "\n";
    std::cout << (closed ? "closed" : "open") << std::endl;
    std::_Exit(0); // no clean-up that could write anything more
}
