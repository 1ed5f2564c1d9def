// The game's timers on the test clock: when they fall due, what enabling, disabling and a
// new interval do, and what becomes of a timer whose step fails.

#include "platform/timer.h"
#include "rtl/rtl.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/testclock/testclock.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using rtl::Exception;

namespace {

// A timer whose step notes the time it ran and then does what the test asks.
struct Recorded {
    TestClock& clock;
    TTimer timer;
    std::vector<std::int64_t> ranAt;

    Recorded(TestClock& c, int interval, std::function<void(TTimer&)> step = {})
        : clock(c), timer(c) {
        timer.SetInterval(interval);
        timer.OnTimer = [this, step = std::move(step)] {
            ranAt.push_back(clock.Now());
            if (step)
                step(timer);
        };
    }
};

void DisableItself(TTimer& timer) {
    timer.SetEnabled(false);
}

TEST(Timers, RunOnceTheIntervalHasPassedSinceEnabled) {
    TestClock clock;
    clock.Advance(100);
    Recorded t(clock, 500, DisableItself);
    t.timer.SetEnabled(true);
    EXPECT_EQ(t.timer.Due(), 600);
    clock.Advance(499);
    EXPECT_TRUE(t.ranAt.empty());
    clock.Advance(1);
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{600});
    EXPECT_FALSE(t.timer.Enabled());
    clock.Advance(5000);
    EXPECT_EQ(t.ranAt.size(), 1u);
    EXPECT_FALSE(clock.NextDue());
}

TEST(Timers, EnablingAnEnabledTimerKeepsItsSchedule) {
    TestClock clock;
    Recorded t(clock, 500, DisableItself);
    t.timer.SetEnabled(true);
    clock.Advance(300);
    t.timer.SetEnabled(true); // as a second BET before the first card would
    EXPECT_EQ(t.timer.Due(), 500);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{500});
}

TEST(Timers, DisablingStopsAPendingStep) {
    TestClock clock;
    Recorded t(clock, 500, DisableItself);
    t.timer.SetEnabled(true);
    clock.Advance(200);
    t.timer.SetEnabled(false);
    EXPECT_FALSE(clock.IsArmed(t.timer));
    clock.Advance(5000);
    EXPECT_TRUE(t.ranAt.empty());

    // Enabled again, it counts from then.
    t.timer.SetEnabled(true);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{5700});
}

TEST(Timers, ATimerLeftEnabledRunsEveryInterval) {
    TestClock clock;
    Recorded t(clock, 500);
    t.timer.SetEnabled(true);
    clock.Advance(1600);
    EXPECT_EQ(t.ranAt, (std::vector<std::int64_t>{500, 1000, 1500}));
    EXPECT_TRUE(t.timer.Enabled());
    EXPECT_EQ(t.timer.Due(), 2000);
}

TEST(Timers, NewIntervalOnAnEnabledTimerCountsFromNow) {
    TestClock clock;
    Recorded t(clock, 1000, DisableItself);
    t.timer.SetEnabled(true);
    clock.Advance(600);
    t.timer.SetInterval(1000); // unchanged: nothing happens
    EXPECT_EQ(t.timer.Due(), 1000);
    t.timer.SetInterval(500);
    EXPECT_EQ(t.timer.Due(), 1100);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{1100});
}

TEST(Timers, NewIntervalOnADisabledTimerWaitsForTheEnable) {
    TestClock clock;
    Recorded t(clock, 1000, DisableItself);
    t.timer.SetInterval(3500); // STAND sets the result timer's interval, then enables it
    EXPECT_FALSE(clock.IsArmed(t.timer));
    clock.Advance(100);
    t.timer.SetEnabled(true);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{3600});
}

TEST(Timers, ZeroIntervalNeverFalls) {
    TestClock clock;
    Recorded t(clock, 0, DisableItself);
    t.timer.SetEnabled(true);
    clock.Advance(10000);
    EXPECT_TRUE(t.ranAt.empty());
    t.timer.SetInterval(200);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{10200});
}

// The opening deal: four timers enabled by one handler show the cards in turn.
TEST(Timers, FireInTheOrderTheyFallDueTiesInTheOrderEnabled) {
    TestClock clock;
    std::vector<std::string> order;
    const std::pair<const char*, int> timers[] = {{"Timer4", 2000}, {"Timer1", 500},
                                                  {"Timer3", 1500}, {"Timer2", 1000},
                                                  {"TieA", 1000},   {"TieB", 1000}};
    std::vector<std::unique_ptr<TTimer>> owned;
    for (const auto& [name, interval] : timers) {
        auto timer = std::make_unique<TTimer>(clock);
        timer->SetInterval(interval);
        TTimer* self = timer.get();
        timer->OnTimer = [&order, &clock, self, name = std::string(name)] {
            order.push_back(name + "@" + std::to_string(clock.Now()));
            self->SetEnabled(false);
        };
        timer->SetEnabled(true);
        owned.push_back(std::move(timer));
    }
    clock.RunUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"Timer1@500", "Timer2@1000", "TieA@1000",
                                               "TieB@1000", "Timer3@1500", "Timer4@2000"}));
}

TEST(Timers, FailingStepIsReportedOnceAndStopsItsTimer) {
    ErrorBoxCatcher boxes;
    TestClock clock;
    // As a card step whose picture fails to load: it never gets to disable its timer.
    Recorded t(clock, 500, [](TTimer&) { throw Exception("ﾌｧｲﾙ A01.bmp は開けません"); });
    t.timer.SetEnabled(true);
    clock.Advance(10000);
    EXPECT_EQ(t.ranAt, std::vector<std::int64_t>{500});
    EXPECT_EQ(boxes.Messages(), QStringList{"ﾌｧｲﾙ A01.bmp は開けません."});
    EXPECT_FALSE(t.timer.Enabled());
    EXPECT_FALSE(clock.IsArmed(t.timer));

    // Enabled again (the next deal), the step runs again.
    t.timer.SetEnabled(true);
    clock.Advance(500);
    EXPECT_EQ(t.ranAt.size(), 2u);
    EXPECT_EQ(boxes.Count(), 2);
}

TEST(Timers, FailingStepStopsItsTimerEvenIfItRescheduledIt) {
    ErrorBoxCatcher boxes;
    TestClock clock;
    Recorded t(clock, 500, [](TTimer& self) {
        self.SetInterval(100);
        throw 42; // not even an exception of the program
    });
    t.timer.SetEnabled(true);
    clock.Advance(5000);
    EXPECT_EQ(t.ranAt.size(), 1u);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(t.timer.Enabled());
    EXPECT_FALSE(clock.NextDue());
}

TEST(Timers, AFailingStepLeavesOtherTimersRunning) {
    ErrorBoxCatcher boxes;
    TestClock clock;
    Recorded failing(clock, 500, [](TTimer&) { throw Exception("x"); });
    Recorded next(clock, 1000, DisableItself);
    failing.timer.SetEnabled(true);
    next.timer.SetEnabled(true);
    clock.RunUntilIdle();
    EXPECT_EQ(next.ranAt, std::vector<std::int64_t>{1000});
    EXPECT_EQ(boxes.Messages(), QStringList{"x."});
}

TEST(Timers, StepThatReschedulesItselfKeepsItsOwnSchedule) {
    TestClock clock;
    int runs = 0;
    Recorded t(clock, 500, [&runs](TTimer& self) {
        if (++runs == 1) {
            self.SetEnabled(false);
            self.SetInterval(300);
            self.SetEnabled(true); // again in 300, not at the next 500 tick
        } else {
            self.SetEnabled(false);
        }
    });
    t.timer.SetEnabled(true);
    clock.RunUntilIdle();
    EXPECT_EQ(t.ranAt, (std::vector<std::int64_t>{500, 800}));
}

// A step that holds the thread past its next ticks (a long synchronous sound) is not
// followed by a burst of the ticks it missed.
TEST(Timers, LateStepDoesNotMakeUpMissedTicks) {
    TestClock clock;
    int runs = 0;
    Recorded t(clock, 500, [&](TTimer&) {
        if (++runs == 1)
            clock.Advance(1200); // the thread is busy until 1700
    });
    t.timer.SetEnabled(true);
    clock.Advance(2600);
    // The ticks at 1000 and 1500 passed meanwhile: one run as soon as the thread is free,
    // then the schedule goes on.
    EXPECT_EQ(t.ranAt, (std::vector<std::int64_t>{500, 1700, 2000, 2500}));
    EXPECT_EQ(clock.Now(), 2600);
}

TEST(Timers, StepWithoutHandlerStillKeepsTime) {
    TestClock clock;
    TTimer timer(clock);
    timer.SetInterval(500);
    timer.SetEnabled(true);
    clock.Advance(1200);
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Due(), 1500);
}

TEST(Timers, DestroyedTimerIsDisarmed) {
    TestClock clock;
    auto timer = std::make_unique<TTimer>(clock);
    timer->SetInterval(500);
    timer->SetEnabled(true);
    ASSERT_TRUE(clock.NextDue());
    timer.reset();
    EXPECT_FALSE(clock.NextDue());
    clock.Advance(1000); // nothing left to fire at a dangling timer
}

TEST(Timers, StepMayDestroyItsOwnTimer) {
    TestClock clock;
    auto timer = std::make_unique<TTimer>(clock);
    bool ran = false;
    timer->SetInterval(500);
    timer->OnTimer = [&] {
        ran = true;
        timer.reset(); // as closing the window from a step would
    };
    timer->SetEnabled(true);
    clock.Advance(1000);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(timer);
    EXPECT_FALSE(clock.NextDue());
}

TEST(Timers, StepMayReplaceItsOwnHandler) {
    TestClock clock;
    TTimer timer(clock);
    std::vector<std::string> ran;
    timer.SetInterval(500);
    timer.OnTimer = [&] {
        ran.push_back("first");
        timer.OnTimer = [&] {
            ran.push_back("second");
            timer.SetEnabled(false);
        };
    };
    timer.SetEnabled(true);
    clock.RunUntilIdle();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

} // namespace
