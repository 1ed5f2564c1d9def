// The baseline: a bare Qt window program, an empty QWidget of the table window's size
// (passed as W H), measured by the same code as the game. With a third argument "text" the
// window shows one line of text in the game's Japanese face: what text alone costs. With
// "tabletext" it shows every text of the table's first frame, in the game's face at the
// sizes and weights the table draws them (labels stand in for the menu bar, buttons and
// field): what the table's own text costs, and nothing else of the game.
//
//   BJ_BENCH_MODE=startup   print start-up time and memory at the first frame, then quit
//   BJ_BENCH_MODE=idle      then also the CPU time of 10 s of idling
//   BJ_BENCH_MODE=schedule  then BJ_BENCH_HANDS rounds (default 10) of four precise
//                           one-shot Qt timers started together for 500, 1000, 1500 and
//                           2000 ms, each changing a card-sized patch that then repaints:
//                           how closely the toolkit alone keeps such a schedule

#include "bench/probe.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdlib>
#include <string>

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

// The texts of the table's first frame: menu titles and the stake field in 12 px, labels and
// the word buttons in 13 px bold, the keypad in 15 px bold, the greeting in 21 px bold.
struct TableText {
    const char* text;
    int pixelSize;
    bool bold;
    int left;
    int top;
};
constexpr TableText kTableTexts[] = {
    {"ゲーム(G)", 12, false, 8, 2},    {"記録(R)", 12, false, 70, 2},
    {"ヘルプ(P)", 12, false, 124, 2},  {"DEALER", 13, true, 8, 62},
    {"0", 13, true, 32, 78},           {"PLAYER", 13, true, 8, 158},
    {"0", 13, true, 32, 174},          {"WIN", 13, true, 8, 198},
    {"0", 13, true, 48, 198},          {"LOSE", 13, true, 8, 214},
    {"0", 13, true, 48, 214},          {"YEN", 13, true, 200, 230},
    {"500", 13, true, 240, 230},       {"BET", 13, true, 200, 254},
    {"BET(B)", 13, true, 456, 250},    {"CLEAR(C)", 13, true, 448, 226},
    {"5 6 7 8 9", 15, true, 318, 224}, {"0 1 2 3 4", 15, true, 318, 248},
    {"Good Luck!", 21, true, 48, 236},
};

QFont TableFont(int pixelSize, bool bold) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(pixelSize);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setStyleHint(QFont::SansSerif,
                      QFont::StyleStrategy(QFont::PreferMatch | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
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
    const std::string text = argc > 3 ? argv[3] : "";
    if (text == "tabletext") {
        for (const TableText& t : kTableTexts) {
            auto* label = new QLabel(QString::fromUtf8(t.text), &window);
            label->setFont(TableFont(t.pixelSize, t.bold));
            label->move(t.left, t.top);
        }
    } else if (text == "text") {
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
