// The statistics window opening on a long game: 10,000 hands counted (played best by the
// game's rules, at stakes of 1 to 50 yen), then the window built, shown and painted whole,
// chart and all, as 記録 → 統計 does. The target is 50 ms.

#include "platform/fonts.h"
#include "rules/gamestate.h"
#include "table/sessionstats.h"
#include "table/statswindow.h"
#include "tests/support/bestplay/bestplay.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// A game of that many hands, counted without a store (nothing is written).
std::unique_ptr<SessionStats> LongGame(int hands) {
    auto stats = std::make_unique<SessionStats>(nullptr);
    long long bankroll = 1'000'000;
    stats->NewGame(bankroll);
    BestPlayer player;
    for (int i = 0; i < hands; ++i) {
        const int stake = 1 + i % 50;
        const int result = player.PlayHand(static_cast<std::uint32_t>(7'919 * i));
        TGameState settled = player.State();
        stats->Deal(settled, stake, bankroll);
        bankroll += static_cast<long long>(result) * stake;
        settled.Money = static_cast<int>(bankroll);
        stats->Settle(settled);
        stats->Count();
    }
    return stats;
}

void BM_OpenStatsWindow(benchmark::State& st) {
    const std::unique_ptr<SessionStats> stats = LongGame(static_cast<int>(st.range(0)));
    for (auto _ : st) {
        TStatsWindow window(*stats);
        window.show();
        const QImage painted = window.grab().toImage();
        benchmark::DoNotOptimize(painted.constBits());
    }
}
BENCHMARK(BM_OpenStatsWindow)->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MapJapaneseFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
