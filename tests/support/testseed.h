#pragma once
// The seed of a test that draws random numbers, so that a failure can be replayed.

#include <cstdint>
#include <string>

// BJ_TEST_SEED when it is set (to replay a failure), a fresh seed otherwise.
std::uint32_t TestSeed();

// "seed N (replay with BJ_TEST_SEED=N)": for SCOPED_TRACE, so that every failure of the
// test names its seed.
std::string SeedTrace(std::uint32_t seed);
