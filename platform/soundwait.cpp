#include "platform/soundwait.h"

#include "platform/sound.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <optional>

namespace {

// How often a waiting event loop thread looks at its events: well within a second, and
// seldom enough to cost nothing while a card sounds.
constexpr std::chrono::milliseconds kSlice{10};

std::atomic<bool> waitsEnded{false};

// Drops the user's input to every window while a sound is waited for. A box opened meanwhile
// (the error box of a close whose save failed) runs an event loop of its own, deeper than the
// wait's: its input is taken as usual.
class InputHold : public QObject {
public:
    InputHold() : level_(QThread::currentThread()->loopLevel()) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

    bool eventFilter(QObject*, QEvent* event) override {
        if (QThread::currentThread()->loopLevel() > level_)
            return false;
        if (event->isInputEvent())
            return true; // mouse, keys, wheel, touch, hover, context menus
        switch (event->type()) {
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return false;
        }
    }

private:
    const int level_;
};

bool OnTheEventLoopThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

} // namespace

SoundWaitEnd WaitForSound(const std::function<bool(std::chrono::milliseconds)>& playedWithin,
                          std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    std::optional<InputHold> hold;
    if (OnTheEventLoopThread())
        hold.emplace();
    for (;;) {
        if (waitsEnded)
            return SoundWaitEnd::Ended;
        const auto now = Clock::now();
        if (now >= deadline)
            return SoundWaitEnd::TimedOut;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (playedWithin(std::min(left, kSlice)))
            return SoundWaitEnd::Played;
        if (hold)
            QCoreApplication::processEvents(QEventLoop::X11ExcludeTimers);
    }
}

bool SoundWaitsEnded() {
    return waitsEnded;
}

void EndSoundWaits() {
    waitsEnded = true;
}

void ResumeSoundWaits() {
    waitsEnded = false;
}
