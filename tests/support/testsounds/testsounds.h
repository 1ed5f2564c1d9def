#pragma once
// A sound player for tests: it notes each sound the game plays, and whether the caller
// waits for its end, then hands it on to the system's player (silent in the ordinary
// tests, which have no audio server; heard in those that start one). Only the latest
// sounds are kept, so that a test of thousands of hands does not grow with them.

#include "platform/sound.h"

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

class TestSounds : public SoundPlayer {
public:
    struct Played {
        std::string fileName;
        SoundMode mode = SoundMode::Sync; // Sync: the caller waited for the sound's end
        bool operator==(const Played&) const = default;
    };

    explicit TestSounds(SoundPlayer& next = SystemSoundPlayer()) : next_(next) {}

    void Play(const std::string& fileName, SoundMode mode) override;

    // The most sounds kept: many more than any step of the game plays.
    static constexpr std::size_t kKept = 100;

    // The sounds played since the last call, in order (the latest kKept of them); they are
    // forgotten.
    std::vector<Played> Take();

private:
    SoundPlayer& next_;
    std::deque<Played> played_;
};

// "hit.wav (waited for)" or "win.wav (in the background)", in a failure's message.
void PrintTo(const TestSounds::Played& played, std::ostream* os);
