#pragma once
// Wave sounds. A missing file, a file that is not a playable wave, or a machine without an
// audio device plays nothing, says nothing and never hangs.
//
// Our own, not Qt Multimedia's: that module and its media back end would be loaded at every
// start-up, sound or none; here the PulseAudio client library is opened with the first sound
// (sound_pulse.cpp) and Windows' wave call needs nothing more, so start-up pays nothing.
//
// The table plays its sounds through a SoundPlayer: the system one in the game, a recorder
// in tests.

#include <string>

enum class SoundMode {
    Sync,  // returns when the sound has played out; the game waits meanwhile (soundwait.h)
    Async, // returns at once; the sound plays in the background
};

// Plays a wave file (a relative name is looked up in the current directory, then in the
// game's folders: GameFilePath, files.h). Starting any new sound stops one still playing.
void PlayWave(const std::string& fileName, SoundMode mode);

// The program is ending (its table has closed, or is closed with no one to answer): a
// synchronous play still waited for stops its sound and returns at once, and later ones play
// in the background without being waited for. Safe from any thread.
void EndSoundWaits();
// Synchronous plays wait again: for the tests, which close many tables in one process.
void ResumeSoundWaits();

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays the wave file as PlayWave does.
    virtual void Play(const std::string& fileName, SoundMode mode) = 0;
};

// The system's sounds: PlayWave on the platform's back end.
SoundPlayer& SystemSoundPlayer();
