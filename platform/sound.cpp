#include "platform/sound.h"

namespace {

class SystemSounds : public SoundPlayer {
public:
    void Play(const std::string& fileName, SoundMode mode) override { PlayWave(fileName, mode); }
};

} // namespace

SoundPlayer& SystemSoundPlayer() {
    static SystemSounds sounds;
    return sounds;
}
