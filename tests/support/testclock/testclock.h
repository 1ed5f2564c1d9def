#pragma once
// A clock for tests: time stands still until the test advances it, and then the game's
// timers fire in the order they fall due, each at its due time. It is also the time of
// day the card generator is seeded from, so a deal is reproducible.

#include "platform/timer.h"

#include <cstdint>
#include <map>
#include <optional>

class TestClock : public Scheduler {
public:
    explicit TestClock(std::uint32_t utcTimeOfDayMs = 0);
    ~TestClock() override;

    std::int64_t Now() const override { return now_; }
    void Arm(TTimer& timer, std::int64_t due) override;
    void Disarm(TTimer& timer) override;

    // Moves time on by ms, firing every timer that falls due meanwhile.
    void Advance(std::int64_t ms);
    // Moves time on until no timer is armed any more (or limitMs have passed).
    void RunUntilIdle(std::int64_t limitMs = 60'000);
    std::optional<std::int64_t> NextDue() const;
    bool IsArmed(const TTimer& timer) const {
        return armed_.count(const_cast<TTimer*>(&timer)) != 0;
    }

    // The UTC time of day that Randomize reads next.
    void SetTimeOfDay(std::uint32_t ms) { timeOfDay_ = ms; }

private:
    std::int64_t now_ = 0;
    std::uint32_t timeOfDay_;
    // Armed timers with their due time; ties fire in the order they were armed.
    std::map<TTimer*, std::pair<std::int64_t, std::uint64_t>> armed_;
    std::uint64_t sequence_ = 0;
};
