#pragma once
// Small helpers the sound tests share: timing a call and writing wave files.

#include "tests/support/elapsed.h"
#include "tests/support/wavebuilder/wavebuilder.h"

#include <QFile>
#include <QString>
#include <stdexcept>

inline void WriteBytes(const QString& path, const wavebuilder::Bytes& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) !=
            qint64(bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// The margin a synchronous play waits for a server that does not answer.
inline constexpr double kSyncMarginMs = 1000;
// The shortest sound that a test of "the play did not wait" plays: none plays less.
inline constexpr double kShortestToneMs = 300;
// The bound of "the play did not wait": a play that waited for its sound takes at least
// kShortestToneMs, one that waited for a server that is not there kSyncMarginMs. A play that
// waits for nothing takes some milliseconds (up to about 20 seen with the sanitizers on a
// loaded machine), so half the tone leaves 150 ms for the machine and 150 ms to the fault.
// How quick such a play is, is a figure of the benchmarks (bench/run.sh), not a test's.
inline constexpr double kDidNotWaitMs = kShortestToneMs / 2;
