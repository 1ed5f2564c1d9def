// Wave sounds on Windows: the system's own wave call does all that the game needs. It stops
// a sound still playing before it starts the next, waits for the end in synchronous mode,
// and with SND_NODEFAULT a missing or unplayable file plays nothing and says nothing. A
// synchronous play runs on a thread of its own while the caller waits (soundwait.h), so
// that the program's end can stop it.

#include "platform/sound.h"
#include "platform/soundwait.h"

#include <chrono>
#include <future>
#include <string>
#include <thread>

// mmsystem.h needs windows.h before it.
// clang-format off
#include <windows.h>
#include <mmsystem.h>
// clang-format on

namespace {

// The first wave call loads the audio driver, which takes some tens of milliseconds; the
// first card of the first hand would wait for that between being drawn and its sound (and,
// under Wine, being seen: what a thread draws reaches the screen when the thread next looks
// at its messages, which the wave call does only once the driver is up). So the driver is
// loaded on a thread of its own while the program starts.
const bool kDriverLoading = [] {
    std::thread([] { waveOutGetNumDevs(); }).detach();
    return true;
}();

} // namespace

void PlayWave(const std::string& fileName, SoundMode mode) {
    // The name comes in UTF-8; the wide call takes it whatever the system's code page.
    const int length = MultiByteToWideChar(CP_UTF8, 0, fileName.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return;
    std::wstring wideName(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, fileName.c_str(), -1, wideName.data(), length);
    constexpr DWORD kFlags = SND_FILENAME | SND_NODEFAULT;
    // What was just drawn (the card the sound is for) goes to the screen before a sound
    // holds the thread: drawing calls may wait in the thread's GDI batch until it is flushed.
    GdiFlush();
    if (mode == SoundMode::Async || SoundWaitsEnded()) {
        PlaySoundW(wideName.c_str(), nullptr, kFlags | SND_ASYNC);
        return;
    }
    std::future<void> played = std::async(std::launch::async, [&wideName] {
        PlaySoundW(wideName.c_str(), nullptr, kFlags | SND_SYNC);
    });
    const SoundWaitEnd end = WaitForSound(
        [&](std::chrono::milliseconds within) {
            return played.wait_for(within) == std::future_status::ready;
        },
        std::chrono::steady_clock::time_point::max());
    if (end != SoundWaitEnd::Played)
        PlaySoundW(nullptr, nullptr, 0); // stops the sound, and so ends the play's thread
    played.wait();
}
