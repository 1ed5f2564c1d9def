// The system scheduler itself, on the real clock with short intervals: its clock, the
// order it serves timers in, timers that fell due while the thread was held, and timers
// that run while an error box is open.

#include "platform/timer.h"
#include "rtl/rtl.h"
#include "tests/support/errorboxcatcher.h"

#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using rtl::Exception;

namespace {

// Runs the event loop until done() or a generous limit; false if the limit was hit.
bool RunEventsUntil(const std::function<bool()>& done, int limitMs = 5000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

struct Step {
    std::string name;
    std::int64_t ranAt = -1;
};

TEST(SystemScheduler, ClockIsMonotonicMilliseconds) {
    Scheduler& scheduler = SystemScheduler();
    const std::int64_t before = scheduler.Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::int64_t after = scheduler.Now();
    // Milliseconds, not seconds (0) nor microseconds (20,000); the 2 s leave any busy
    // machine's oversleep room.
    EXPECT_GE(after - before, 20);
    EXPECT_LT(after - before, 2000);
}

TEST(SystemScheduler, EnabledTimerIsDueOneIntervalFromNow) {
    Scheduler& scheduler = SystemScheduler();
    TTimer timer(scheduler);
    timer.SetInterval(500);
    const std::int64_t before = scheduler.Now();
    timer.SetEnabled(true);
    const std::int64_t after = scheduler.Now();
    EXPECT_GE(timer.Due(), before + 500);
    EXPECT_LE(timer.Due(), after + 500);
    timer.SetEnabled(false);
}

TEST(SystemScheduler, ServesTimersInDueOrderNotBefore) {
    Scheduler& scheduler = SystemScheduler();
    std::vector<std::string> order;
    std::vector<std::unique_ptr<TTimer>> timers;
    std::vector<std::int64_t> lateness;
    const std::pair<const char*, int> plan[] = {{"c", 60}, {"a", 20}, {"b", 40}, {"b2", 40}};
    for (const auto& [name, interval] : plan) {
        auto timer = std::make_unique<TTimer>(scheduler);
        TTimer* self = timer.get();
        timer->SetInterval(interval);
        timer->OnTimer = [&, self, name = std::string(name)] {
            order.push_back(name);
            lateness.push_back(scheduler.Now() - self->Due());
            self->SetEnabled(false);
        };
        timer->SetEnabled(true);
        timers.push_back(std::move(timer));
    }
    ASSERT_TRUE(RunEventsUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "b2", "c"}));
    for (std::int64_t late : lateness)
        EXPECT_GE(late, 0) << "a step ran before it was due";
}

// A synchronous sound holds the thread: the timers that fell due meanwhile run as soon as
// it is free, in the order they fell due, before those still to come.
TEST(SystemScheduler, TimersThatFellDueWhileTheThreadWasHeldRunRightAfter) {
    Scheduler& scheduler = SystemScheduler();
    std::vector<Step> steps;
    std::vector<std::unique_ptr<TTimer>> timers;
    const std::pair<const char*, int> plan[] = {{"later", 400}, {"second", 20}, {"first", 10}};
    for (const auto& [name, interval] : plan) {
        auto timer = std::make_unique<TTimer>(scheduler);
        TTimer* self = timer.get();
        timer->SetInterval(interval);
        timer->OnTimer = [&, self, name = std::string(name)] {
            steps.push_back({name, scheduler.Now()});
            self->SetEnabled(false);
        };
        timer->SetEnabled(true);
        timers.push_back(std::move(timer));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::int64_t freed = scheduler.Now();
    ASSERT_TRUE(RunEventsUntil([&] { return steps.size() == 3; }));
    EXPECT_EQ(steps[0].name, "first");
    EXPECT_EQ(steps[1].name, "second");
    EXPECT_EQ(steps[2].name, "later");
    // Right after, not with the step still to come: that one falls due 300 ms after the
    // thread is freed, so 200 ms catch it and leave 100 ms to a busy machine.
    EXPECT_LT(steps[1].ranAt - freed, 200);
    EXPECT_GE(steps[2].ranAt, timers[0]->Due());
}

TEST(SystemScheduler, TimersRunWhileTheErrorBoxIsOpen) {
    Scheduler& scheduler = SystemScheduler();
    ErrorBoxCatcher boxes;
    boxes.SetAutoDismiss(false);
    TTimer failing(scheduler);
    TTimer other(scheduler);
    bool boxWasOpen = false;
    bool failingReturned = false;
    failing.SetInterval(10);
    failing.OnTimer = [&] { throw Exception("ﾌｧｲﾙ closed.bmp は開けません"); };
    other.SetInterval(40);
    other.OnTimer = [&] {
        boxWasOpen = boxes.IsOpen();
        other.SetEnabled(false);
        boxes.DismissOpen();
    };
    failing.SetEnabled(true);
    other.SetEnabled(true);
    ASSERT_TRUE(RunEventsUntil([&] {
        failingReturned = boxes.Count() == 1 && !boxes.IsOpen();
        return failingReturned && !other.Enabled();
    }));
    EXPECT_TRUE(boxWasOpen) << "the second timer waited for the box to close";
    EXPECT_EQ(boxes.Messages(), QStringList{"ﾌｧｲﾙ closed.bmp は開けません."});
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(boxes.Boxes()[0].timedOut);
    EXPECT_FALSE(failing.Enabled());
}

TEST(SystemScheduler, DisabledOrDestroyedTimerDoesNotRun) {
    Scheduler& scheduler = SystemScheduler();
    int runs = 0;
    TTimer disabled(scheduler);
    disabled.SetInterval(10);
    disabled.OnTimer = [&] { ++runs; };
    disabled.SetEnabled(true);
    disabled.SetEnabled(false);
    {
        TTimer destroyed(scheduler);
        destroyed.SetInterval(10);
        destroyed.OnTimer = [&] { ++runs; };
        destroyed.SetEnabled(true);
    }
    TTimer marker(scheduler);
    bool markerRan = false;
    marker.SetInterval(50);
    marker.OnTimer = [&] {
        markerRan = true;
        marker.SetEnabled(false);
    };
    marker.SetEnabled(true);
    ASSERT_TRUE(RunEventsUntil([&] { return markerRan; }));
    EXPECT_EQ(runs, 0);
}

} // namespace
