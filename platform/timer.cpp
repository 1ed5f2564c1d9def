#include "platform/timer.h"

#include "platform/errorbox.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <map>
#include <utility>

TTimer::TTimer(Scheduler& scheduler) : scheduler_(scheduler) {}

TTimer::~TTimer() {
    if (destroyed_)
        *destroyed_ = true;
    scheduler_.Disarm(*this);
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return; // an enabled timer keeps its schedule
    enabled_ = enabled;
    if (enabled_)
        Arm(scheduler_.Now() + interval_);
    else
        Disarm();
}

void TTimer::SetInterval(int milliseconds) {
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    if (enabled_)
        Arm(scheduler_.Now() + interval_);
}

void TTimer::Arm(std::int64_t due) {
    due_ = due;
    ++armings_;
    if (interval_ > 0)
        scheduler_.Arm(*this, due);
    else
        scheduler_.Disarm(*this);
}

void TTimer::Disarm() {
    ++armings_;
    scheduler_.Disarm(*this);
}

void TTimer::Fire() {
    if (!enabled_ || interval_ <= 0)
        return; // stopped since the scheduler picked it
    const std::uint64_t armings = armings_;
    const std::int64_t due = due_;

    bool destroyed = false;
    bool* const outer = destroyed_;
    destroyed_ = &destroyed;
    // A copy: the step may assign a new OnTimer while it runs.
    const std::function<void()> step = OnTimer;
    const bool succeeded = !step || RunHandler(step);
    if (destroyed) {
        if (outer)
            *outer = true;
        return;
    }
    destroyed_ = outer;

    if (!succeeded) {
        // Reported once: the timer does not run the failing step again.
        SetEnabled(false);
        return;
    }
    if (!enabled_ || armings_ != armings)
        return; // the step stopped or rescheduled its timer itself

    // Still enabled: the next tick is one interval after this one was due. If the thread
    // was held past further ticks, they count as one that is served at once; the ticks
    // after it keep to the schedule.
    std::int64_t next = due + interval_;
    const std::int64_t now = scheduler_.Now();
    if (next < now)
        next += (now - next) / interval_ * interval_;
    Arm(next);
}

namespace {

// All game timers share one precise Qt timer that wakes the event loop for the earliest
// due time on a monotonic clock. Each wake-up runs one step, so that input and painting
// get their turn between steps; a step that fell due while the thread was blocked (by a
// synchronous sound) runs as soon as the thread is free, and steps due at the same time
// run in the order they were armed.
class QtScheduler final : public Scheduler {
public:
    QtScheduler() { clock_.start(); }

    std::int64_t Now() const override { return clock_.elapsed(); }

    void Arm(TTimer& timer, std::int64_t due) override {
        armed_[&timer] = {due, sequence_++};
        Wake();
    }

    void Disarm(TTimer& timer) override {
        if (armed_.erase(&timer) != 0)
            Wake();
    }

private:
    using When = std::pair<std::int64_t, std::uint64_t>; // due time, arming order

    std::map<TTimer*, When>::iterator Earliest() {
        return std::min_element(armed_.begin(), armed_.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
    }

    void Wake() {
        if (armed_.empty()) {
            if (wake_)
                wake_->stop();
            return;
        }
        if (!wake_) {
            if (!QCoreApplication::instance())
                return; // no event loop yet: armed again once there is one
            // Owned by the application, so it goes before the event loop does.
            wake_ = new QTimer(QCoreApplication::instance());
            wake_->setSingleShot(true);
            wake_->setTimerType(Qt::PreciseTimer);
            QObject::connect(wake_, &QTimer::timeout, [this] { Serve(); });
        }
        const std::int64_t delay = Earliest()->second.first - Now();
        // A fresh start also while the wake-up is being served, so that the next step may
        // run in a nested event loop that the current one opens (the error box).
        wake_->start(static_cast<int>(std::clamp<std::int64_t>(delay, 0, INT_MAX)));
    }

    void Serve() {
        if (armed_.empty())
            return;
        const auto first = Earliest();
        if (first->second.first > Now()) {
            Wake(); // woke before the millisecond turned
            return;
        }
        TTimer* const timer = first->first;
        armed_.erase(first);
        Wake();
        timer->Fire();
    }

    QElapsedTimer clock_;
    QPointer<QTimer> wake_;
    std::map<TTimer*, When> armed_;
    std::uint64_t sequence_ = 0;
};

} // namespace

Scheduler& SystemScheduler() {
    static QtScheduler scheduler;
    return scheduler;
}
