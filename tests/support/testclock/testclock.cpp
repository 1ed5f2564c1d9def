/*
 * Holds simulated time and fires armed timers from inside Advance, on the caller's thread. The
 * time of day is a separate value, read through a callback that lives as long as the clock;
 * advancing leaves it unchanged.
 */
#include "tests/support/testclock/testclock.h"

#include "rtl/rtl.h"

#include <algorithm>
#include <limits>

using rtl::SetTimeOfDaySource;

TestClock::TestClock(std::uint32_t utcTimeOfDayMs) : timeOfDay_(utcTimeOfDayMs) {
    SetTimeOfDaySource([this] { return timeOfDay_; });
}

TestClock::~TestClock() {
    SetTimeOfDaySource({});
}

void TestClock::Arm(TTimer& timer, std::int64_t due) {
    // Arming again replaces the timer's entry and puts it behind others due at the same time.
    armed_[&timer] = {due, sequence_++};
}

void TestClock::Disarm(TTimer& timer) {
    armed_.erase(&timer);
}

std::optional<std::int64_t> TestClock::NextDue() const {
    std::optional<std::int64_t> next;
    for (const auto& [timer, when] : armed_)
        if (!next || when.first < *next)
            next = when.first;
    return next;
}

void TestClock::Advance(std::int64_t ms) {
    const std::int64_t end = now_ + ms;
    for (;;) {
        TTimer* first = nullptr;
        std::pair<std::int64_t, std::uint64_t> best{std::numeric_limits<std::int64_t>::max(), 0};
        // The map is ordered by address, so each round scans it all, also picking up timers armed
        // or disarmed by the last Fire.
        for (const auto& [timer, when] : armed_) {
            if (when.first <= end && when < best) {
                best = when;
                first = timer;
            }
        }
        if (!first)
            break;
        if (best.first > now_)
            now_ = best.first;
        // Erased before Fire, so that a timer arming itself again keeps its new entry.
        armed_.erase(first);
        first->Fire();
    }
    // A step may itself have moved the clock on (as a synchronous sound holds the thread):
    // time never runs back.
    now_ = std::max(now_, end);
}

void TestClock::RunUntilIdle(std::int64_t limitMs) {
    const std::int64_t end = now_ + limitMs;
    while (auto next = NextDue()) {
        if (*next > end)
            break;
        Advance(*next > now_ ? *next - now_ : 0);
    }
}
