/*
 * Records sounds in a bounded queue before passing them on; Take empties it.
 */
#include "tests/support/testsounds/testsounds.h"

void TestSounds::Play(const std::string& fileName, SoundMode mode) {
    played_.push_back({fileName, mode});
    // The 101st entry pushes out the oldest, leaving the latest 100.
    if (played_.size() > kKept)
        played_.pop_front();
    next_.Play(fileName, mode);
}

std::vector<TestSounds::Played> TestSounds::Take() {
    std::vector<Played> taken(played_.begin(), played_.end());
    played_.clear();
    return taken;
}

void PrintTo(const TestSounds::Played& played, std::ostream* os) {
    *os << played.fileName
        << (played.mode == SoundMode::Sync ? " (waited for)" : " (in the background)");
}
