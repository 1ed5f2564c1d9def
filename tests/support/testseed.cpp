/*
 * Takes the seed from the environment only if it parses as an unsigned number; unset, empty or
 * malformed text gives a random one.
 */
#include "tests/support/testseed.h"

#include <QRandomGenerator>
#include <QString>

std::uint32_t TestSeed() {
    bool ok = false;
    const uint fixed = qEnvironmentVariable("BJ_TEST_SEED").toUInt(&ok);
    return ok ? std::uint32_t(fixed) : QRandomGenerator::system()->generate();
}

std::string SeedTrace(std::uint32_t seed) {
    const std::string n = std::to_string(seed);
    return "seed " + n + " (replay with BJ_TEST_SEED=" + n + ")";
}
