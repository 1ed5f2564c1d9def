#pragma once
// Timing a call on the real clock, for the tests that bound how long a step may hold the
// program (those are labelled realtime).

#include <chrono>

// How long fn takes in real time, in milliseconds.
template <typename F> double ElapsedMs(F&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}
