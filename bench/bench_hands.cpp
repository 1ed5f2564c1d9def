// Memory over many hands: the game's own start-up (StartBlackJack) on a test clock, then
// BJ_BENCH_HANDS hands (default 1000) played through the real window, each hand with the
// handlers the buttons run, every timer step at its due time, and the window repainted
// between steps. Prints the resident memory after start-up and at checkpoints, and the
// peak at the end.
//
// Run it in a folder with the game's pictures and sounds (a silent hit.wav keeps it
// quick) and with HOME and XDG_CONFIG_HOME pointing at a scratch folder.

#include "app/startup.h"
#include "bench/probe.h"
#include "platform/errorbox.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/testclock/testclock.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Lets the window paint what the last step changed, and runs deferred deletions.
void Repaint() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void PlayHand(TForm1& form, TestClock& clock, int hand) {
    // A different deal every hand, reproducible from run to run.
    clock.SetTimeOfDay(std::uint32_t(hand) * 7'919u % 86'400'000u);
    if (GameState.Money <= 0)
        RunHandler([&] { form.FormCreate(); });
    const int stake = std::min(10, GameState.Money);
    form.Edit1->setText(QString::number(stake));
    RunHandler([&] { form.Button1Click(); });
    Repaint();
    for (int step = 0; step < 4; ++step) {
        clock.Advance(500);
        Repaint();
    }
    // Draw to 17, as a cautious player does.
    while (form.Button2->isVisible() && GameState.PlayerTotal < 17) {
        RunHandler([&] { form.Button2Click(); });
        Repaint();
    }
    RunHandler([&] { form.Button3Click(); });
    while (clock.NextDue()) {
        clock.Advance(*clock.NextDue() - clock.Now());
        Repaint();
    }
    if (form.Button4->isVisible())
        RunHandler([&] { form.Button4Click(); });
    else
        RunHandler([&] { form.FormCreate(); });
    Repaint();
}

void PrintMemory(const std::string& key) {
    const bench::Memory m = bench::ReadMemory();
    bench::Print(key + "_rss_kb", double(m.rssKb));
    bench::Print(key + "_hwm_kb", double(m.hwmKb));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::ErrorBoxGuard guard;
    app.installEventFilter(&guard);
    const char* handsText = std::getenv("BJ_BENCH_HANDS");
    const int hands = handsText ? std::max(1, std::atoi(handsText)) : 1000;

    TestClock clock;
    bool painted = false;
    bench::FirstFrameWatcher watcher([](QWidget* w) { return qobject_cast<TForm1*>(w); },
                                     [&](QWidget*) { painted = true; });
    watcher.Install();
    StartedForms forms = StartBlackJack(clock);
    bench::WaitUntil([&] { return painted; }, 10'000);
    PrintMemory("hands_start");
    bench::PrintMappings("hands_start", 15);

    const int checkpoints[] = {10, 100, 250, 500, 750};
    for (int hand = 1; hand <= hands; ++hand) {
        PlayHand(*forms.table, clock, hand);
        if (hand % 1000 == 0 || std::find(std::begin(checkpoints), std::end(checkpoints), hand) !=
                                    std::end(checkpoints))
            PrintMemory("hands_" + std::to_string(hand));
    }
    bench::Print("hands_played", double(hands));
    bench::Print("hands_wins", double(GameState.Wins));
    bench::Print("hands_losses", double(GameState.Losses));
    PrintMemory("hands_end");
    bench::PrintMappings("hands_end", 15);
    DestroyForms();
    return 0;
}
