// How long the game's sound calls hold the program.
//
//   bench_sound FILE...          PlayWave(Sync) of each wave file, RUNS times (default 10),
//                                on whatever sound server the environment points at: a card
//                                step waits this long before the next step can run.
//   bench_sound --first FILE     the first PlayWave(Sync) of the process alone, which opens
//                                the sound client library and connects to the server (or
//                                fails to, on a machine without one). Run it as a fresh
//                                process each time.

#include "bench/probe.h"
#include "platform/sound.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Key(const std::string& name) {
    std::string key = name.substr(name.find_last_of('/') + 1);
    std::replace(key.begin(), key.end(), '.', '_');
    return key;
}

double TimedPlayMs(const std::string& name) {
    const std::int64_t t0 = bench::MonotonicNs();
    PlayWave(name, SoundMode::Sync);
    return double(bench::MonotonicNs() - t0) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--first") {
        bench::Print("sound_first_" + Key(argv[2]) + "_ms", TimedPlayMs(argv[2]));
        return 0;
    }
    const char* runsText = std::getenv("RUNS");
    const int runs = runsText ? std::max(1, std::atoi(runsText)) : 10;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        std::vector<double> ms;
        ms.reserve(std::size_t(runs));
        PlayWave(name, SoundMode::Sync); // the first play also connects to the server
        for (int run = 0; run < runs; ++run)
            ms.push_back(TimedPlayMs(name));
        std::sort(ms.begin(), ms.end());
        bench::Print("sound_sync_" + Key(name) + "_median_ms", ms[ms.size() / 2]);
        bench::Print("sound_sync_" + Key(name) + "_max_ms", ms.back());
    }
    return 0;
}
