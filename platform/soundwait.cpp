#include "platform/soundwait.h"

#include "platform/sound.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace {

// How often a waiting event loop thread looks at its events: well within a second, and
// seldom enough to cost nothing while a card sounds.
constexpr std::chrono::milliseconds kSlice{10};

std::atomic<bool> waitsEnded{false};

bool OnTheEventLoopThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

} // namespace

SoundWaitEnd WaitForSound(const std::function<bool(std::chrono::milliseconds)>& playedWithin,
                          std::chrono::steady_clock::time_point deadline) {
    using Clock = std::chrono::steady_clock;
    const bool takeEvents = OnTheEventLoopThread();
    for (;;) {
        if (waitsEnded)
            return SoundWaitEnd::Ended;
        const auto now = Clock::now();
        if (now >= deadline)
            return SoundWaitEnd::TimedOut;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        if (playedWithin(std::min(left, kSlice)))
            return SoundWaitEnd::Played;
        // The user's input waits in the window system's queue, as it did while the thread
        // slept through the whole sound, and is taken once the step is done.
        if (takeEvents)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::X11ExcludeTimers);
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
