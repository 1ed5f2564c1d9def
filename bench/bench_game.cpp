// The game itself, measured from outside its code: main runs exactly what the game's main
// runs (RunBlackJack), and a watcher installed as the application is constructed notes the
// first frame of the table and then drives the real window on the real system clock.
//
//   BJ_BENCH_MODE=startup   start-up time and memory at the first frame of the table, quit
//   BJ_BENCH_MODE=idle      then the CPU time of 10 s idling at the betting phase, at the
//                           deciding phase (after a BET) and at the result (after STAND)
//   BJ_BENCH_MODE=schedule  then BJ_BENCH_HANDS hands (default 10): for each card of the
//                           opening deal and of the dealer's reveal, and for the result line,
//                           how far from its due time it changed and became visible
//
// Run it in a folder with the game's pictures and sounds, and with HOME and
// XDG_CONFIG_HOME pointing at a scratch folder: the game's close is never run, but the
// record dialog reads the store at start-up.

#include "app/startup.h"
#include "bench/probe.h"
#include "platform/errorbox.h"
#include "rules/gamestate.h"
#include "table/bj102.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// When each card image and the result line last changed and when that change was first
// painted, in monotonic nanoseconds. The painted file (or text) is compared with the one
// painted before, so whether the window repaints at once or on the next pass of the event
// loop, the first paint that shows the new card is the one noted.
class VisibilityRecorder : public QObject {
public:
    explicit VisibilityRecorder(TForm1& form) : form_(form) {
        for (int slot = 1; slot <= kSlotCount; ++slot) {
            TImage* image = form.SlotImage(slot);
            image->installEventFilter(this);
            painted_[image] = image->FileName();
            QObject::connect(image, &TImage::pictureChanged, this,
                             [this, slot] { changed_[slot] = bench::MonotonicNs(); });
        }
        form.Label13->installEventFilter(this);
        paintedText_ = form.Label13->text();
    }

    void Clear() {
        changed_.clear();
        visible_.clear();
        resultVisible_ = 0;
    }
    std::int64_t Changed(int slot) const {
        auto it = changed_.find(slot);
        return it == changed_.end() ? 0 : it->second;
    }
    std::int64_t Visible(int slot) const {
        auto it = visible_.find(slot);
        return it == visible_.end() ? 0 : it->second;
    }
    std::int64_t ResultVisible() const { return resultVisible_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint)
            return false;
        const std::int64_t now = bench::MonotonicNs();
        if (watched == form_.Label13) {
            if (form_.Label13->text() != paintedText_) {
                paintedText_ = form_.Label13->text();
                if (paintedText_ != kGoodLuck && !resultVisible_)
                    resultVisible_ = now;
            }
            return false;
        }
        auto* image = static_cast<TImage*>(watched);
        QString& last = painted_[image];
        if (image->FileName() != last) {
            last = image->FileName();
            for (int slot = 1; slot <= kSlotCount; ++slot)
                if (form_.SlotImage(slot) == image && !visible_.count(slot))
                    visible_[slot] = now;
        }
        return false;
    }

private:
    TForm1& form_;
    std::map<QObject*, QString> painted_;
    QString paintedText_;
    std::map<int, std::int64_t> changed_;
    std::map<int, std::int64_t> visible_;
    std::int64_t resultVisible_ = 0;
};

bool Visible(QWidget* w) {
    return w->isVisible();
}

// A BET of the stake typed into the stake field, as the BET button's click runs it.
std::int64_t Bet(TForm1& form, int stake) {
    form.Edit1->setText(QString::number(stake));
    const std::int64_t t = bench::MonotonicNs();
    RunHandler([&] { form.Button1Click(); });
    return t;
}

std::int64_t Stand(TForm1& form) {
    const std::int64_t t = bench::MonotonicNs();
    RunHandler([&] { form.Button3Click(); });
    return t;
}

// Back to the betting phase after a result: NEXT, or Restart after GAME OVER.
void NextHand(TForm1& form) {
    if (Visible(form.Button4))
        RunHandler([&] { form.Button4Click(); });
    else
        RunHandler([&] { form.FormCreate(); });
}

bool WaitDecidingPhase(TForm1& form) {
    return bench::WaitUntil([&] { return !form.Timer4->Enabled() && Visible(form.Button3); },
                            10'000);
}

bool WaitResult(TForm1& form) {
    return bench::WaitUntil([&] { return !form.Timer11->Enabled(); }, 10'000);
}

void MeasureIdlePhases(TForm1& form) {
    form.activateWindow();
    bench::WaitMs(1000);
    // Start-up is over: whatever it left for later has been done by now.
    const bench::Memory settled = bench::ReadMemory();
    bench::Print("settled_hwm_kb", double(settled.hwmKb));
    bench::Print("settled_rss_kb", double(settled.rssKb));
    bench::Print("idle_active", form.isActiveWindow() ? 1.0 : 0.0);
    QWidget* focus = QApplication::focusWidget();
    bench::Print("idle_focus", focus ? focus->objectName().toStdString() : std::string("none"));
    bench::MeasureIdle("idle_betting", 10'000);

    Bet(form, 10);
    if (!WaitDecidingPhase(form)) {
        bench::Print("error", "the deal did not finish");
        return;
    }
    bench::WaitMs(1000);
    bench::MeasureIdle("idle_deciding", 10'000);

    Stand(form);
    WaitResult(form);
    bench::WaitMs(1000);
    bench::MeasureIdle("idle_result", 10'000);
}

// One card's figures for the raw log: hand, step, slot, ms late replaced and visible.
void PrintCard(int hand, const char* step, int slot, std::int64_t reference, int dueMs,
               std::int64_t changed, std::int64_t visible) {
    const auto late = [&](std::int64_t t) {
        return t ? std::to_string(double(t - reference) / 1e6 - dueMs) : std::string("-");
    };
    bench::Print("schedule_card", std::to_string(hand) + " " + step + " " + std::to_string(slot) +
                                      " " + late(changed) + " " + late(visible));
}

void MeasureSchedule(TForm1& form) {
    const char* handsText = std::getenv("BJ_BENCH_HANDS");
    const int hands = handsText ? std::max(1, std::atoi(handsText)) : 10;
    VisibilityRecorder recorder(form);
    bench::Lateness deal, reveal, result;
    bench::WaitMs(500);
    for (int hand = 0; hand < hands; ++hand) {
        recorder.Clear();
        const std::int64_t betAt = Bet(form, 1);
        if (!WaitDecidingPhase(form)) {
            bench::Print("error", "the deal did not finish");
            return;
        }
        bench::WaitMs(100);
        const int dealSlots[] = {1, 8, 2, 9};
        for (int i = 0; i < 4; ++i) {
            bench::Note(deal, betAt, 500 * (i + 1), recorder.Changed(dealSlots[i]),
                        recorder.Visible(dealSlots[i]));
            PrintCard(hand, "deal", dealSlots[i], betAt, 500 * (i + 1),
                      recorder.Changed(dealSlots[i]), recorder.Visible(dealSlots[i]));
        }

        recorder.Clear();
        const std::int64_t standAt = Stand(form);
        const int dealerCount = GameState.DealerCount;
        if (!WaitResult(form)) {
            bench::Print("error", "the result did not show");
            return;
        }
        bench::WaitMs(100);
        for (int slot = 2; slot <= dealerCount; ++slot) {
            bench::Note(reveal, standAt, 500 * (slot - 1), recorder.Changed(slot),
                        recorder.Visible(slot));
            PrintCard(hand, "reveal", slot, standAt, 500 * (slot - 1), recorder.Changed(slot),
                      recorder.Visible(slot));
        }
        // The result line has no picture; its time of change is its paint.
        bench::Note(result, standAt, 500 * dealerCount, 0, recorder.ResultVisible(), false);

        NextHand(form);
        bench::WaitMs(300);
    }
    bench::PrintLateness("schedule_deal", deal);
    bench::PrintLateness("schedule_reveal", reveal);
    bench::PrintLateness("schedule_result", result);
    bench::Lateness cards = deal;
    cards.changed.insert(cards.changed.end(), reveal.changed.begin(), reveal.changed.end());
    cards.visible.insert(cards.visible.end(), reveal.visible.begin(), reveal.visible.end());
    cards.missing += reveal.missing;
    bench::PrintLateness("schedule_cards", cards);
}

void OnFirstFrame(QWidget* window) {
    bench::PrintStartupFigures();
    bench::Print("window_width", double(window->width()));
    bench::Print("window_height", double(window->height()));
    auto* form = qobject_cast<TForm1*>(window);
    const std::string mode = bench::Mode();
    if (form && mode == "idle")
        MeasureIdlePhases(*form);
    else if (form && mode == "schedule")
        MeasureSchedule(*form);
    QCoreApplication::quit();
}

// Runs as the QApplication is constructed, before any of the game's start-up.
void InstallWatchers() {
    QObject* app = QCoreApplication::instance();
    auto* watcher = new bench::FirstFrameWatcher(
        [](QWidget* w) { return qobject_cast<TForm1*>(w) != nullptr; }, &OnFirstFrame);
    watcher->setParent(app);
    watcher->Install();
    auto* guard = new bench::ErrorBoxGuard;
    guard->setParent(app);
    app->installEventFilter(guard);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatchers)

int main(int argc, char** argv) {
    bench::MarkMain();
    return RunBlackJack(argc, argv);
}
