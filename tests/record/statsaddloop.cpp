// Adds hands to the statistics file given, one at a time: hand n is a win of stake
// <stake> and net <stake>, with a mistake of n rin. Stops after <count> hands (0: never, until
// it is killed). Prints the number of every hand as soon as it is in the store; exits 1 if
// the store refuses one.
//
//   record_stats_add_loop <file> <count> <stake>

#include "record/statsstore.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4)
        return 2;
    StatsStore store(args[1]);
    const long count = args[2].toLong();
    const int stake = args[3].toInt();
    for (long n = 1; count == 0 || n <= count; ++n) {
        skill::HandResult hand;
        hand.stake = stake;
        hand.net = stake;
        hand.mistakeCost = n;
        hand.mistakes = 1;
        hand.decisions = 1;
        hand.luck = hand.net * skill::kRinPerYen + hand.mistakeCost;
        hand.outcome = skill::Outcome::Win;
        if (!store.AddHand(hand)) {
            std::fprintf(stderr, "%s\n", store.Problem().toUtf8().constData());
            return 1;
        }
        std::printf("%ld\n", n);
        std::fflush(stdout);
    }
    return 0;
}
