// The baseline: a bare Qt window program, an empty QWidget of the table window's size
// (passed as W H), measured by the same code as the game. With a third argument "text" the
// window shows one line of text in the game's Japanese face: what text alone costs.
//
//   BJ_BENCH_MODE=startup   print start-up time and memory at the first frame, then quit
//   BJ_BENCH_MODE=idle      then also the CPU time of 10 s of idling
//   BJ_BENCH_MODE=schedule  then BJ_BENCH_HANDS rounds (default 10) of four precise
//                           one-shot Qt timers started together for 500, 1000, 1500 and
//                           2000 ms, each changing a card-sized patch that then repaints:
//                           how closely the toolkit alone keeps such a schedule

#include "bench/probe.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>

namespace {

// A card-sized patch that notes when it changed and when it was next painted.
class Patch : public QWidget {
public:
    explicit Patch(QWidget* parent) : QWidget(parent) { resize(55, 79); }

    void Change() {
        ++colour_;
        changed = bench::MonotonicNs();
        update();
    }

    std::int64_t changed = 0;
    std::int64_t painted = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        if (paintedColour_ != colour_) {
            paintedColour_ = colour_;
            painted = bench::MonotonicNs();
        }
        QPainter(this).fillRect(rect(), QColor::fromHsv(colour_ * 37 % 360, 200, 200));
    }

private:
    int colour_ = 0;
    int paintedColour_ = 0;
};

void MeasureSchedule(QWidget& window) {
    const char* roundsText = std::getenv("BJ_BENCH_HANDS");
    const int rounds = roundsText ? std::max(1, std::atoi(roundsText)) : 10;
    std::array<Patch*, 4> patches{};
    for (int i = 0; i < 4; ++i) {
        patches[i] = new Patch(&window);
        patches[i]->move(80 + 64 * i, 16);
        patches[i]->show();
    }
    bench::WaitMs(500);
    bench::Lateness timers;
    for (int round = 0; round < rounds; ++round) {
        for (Patch* p : patches)
            p->changed = p->painted = 0;
        const std::int64_t start = bench::MonotonicNs();
        for (int i = 0; i < 4; ++i)
            QTimer::singleShot(500 * (i + 1), Qt::PreciseTimer, patches[i],
                               [p = patches[i]] { p->Change(); });
        bench::WaitMs(2100);
        for (int i = 0; i < 4; ++i)
            bench::Note(timers, start, 500 * (i + 1), patches[i]->changed, patches[i]->painted);
        bench::WaitMs(300);
    }
    bench::PrintLateness("schedule_bare", timers);
}

} // namespace

int main(int argc, char** argv) {
    bench::MarkMain();
    QApplication app(argc, argv);
    const int width = argc > 2 ? std::atoi(argv[1]) : 536;
    const int height = argc > 2 ? std::atoi(argv[2]) : 263;
    const std::string mode = bench::Mode();

    QWidget window;
    window.resize(width, height);
    window.setWindowTitle("bare window");
    if (argc > 3 && std::string(argv[3]) == "text") {
        auto* label = new QLabel(QStringLiteral("BLACK JACK ゲーム"), &window);
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(13);
        font.setBold(true);
        label->setFont(font);
        label->move(8, 40);
    }

    bench::FirstFrameWatcher watcher([&](QWidget* w) { return w == &window; },
                                     [&](QWidget*) {
                                         bench::PrintStartupFigures();
                                         if (mode == "idle") {
                                             window.activateWindow();
                                             bench::WaitMs(1000);
                                             const bench::Memory settled = bench::ReadMemory();
                                             bench::Print("settled_hwm_kb", double(settled.hwmKb));
                                             bench::Print("settled_rss_kb", double(settled.rssKb));
                                             bench::MeasureIdle("idle_bare", 10'000);
                                         } else if (mode == "schedule") {
                                             MeasureSchedule(window);
                                         }
                                         QCoreApplication::quit();
                                     });
    watcher.Install();
    window.show();
    return app.exec();
}
