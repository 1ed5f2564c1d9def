// Wave sounds on Windows: the system's own wave call does all that the game needs. It stops
// a sound still playing before it starts the next, waits for the end in synchronous mode,
// and with SND_NODEFAULT an unplayable sound plays nothing and says nothing. A synchronous
// play runs on a thread of its own while the caller waits (soundwait.h), so that the
// program's end can stop it.
//
// The file is read here, at each play, and handed over from memory (SND_MEMORY): the wave
// call's own file lookup fails in a folder whose name the system's code page cannot spell
// (a Japanese folder name on an English Windows), and Qt's file calls take any name. A
// missing file, one that is not a file or one too large plays nothing, as before.

#include "platform/files.h"
#include "platform/sound.h"
#include "platform/soundwait.h"
#include "platform/wavefile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <chrono>
#include <future>
#include <mutex>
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
    // The sound an asynchronous play is still reading: it stays until the next play has
    // stopped it. A synchronous play keeps its own until it has ended.
    static std::mutex playing;
    static QByteArray playingAsync;
    {
        const std::lock_guard lock(playing);
        PlaySoundW(nullptr, nullptr, 0);
        playingAsync.clear();
    }

    QFile file;
    if (!OpenRegularFile(file, GameFilePath(QString::fromStdString(fileName))) ||
        file.size() > qint64(kMaxWaveFileBytes))
        return;
    const QByteArray sound = file.readAll();
    if (file.error() != QFileDevice::NoError || sound.isEmpty())
        return;
    constexpr DWORD kFlags = SND_MEMORY | SND_NODEFAULT;
    // What was just drawn (the card the sound is for) goes to the screen before a sound
    // holds the thread: drawing calls may wait in the thread's GDI batch until it is flushed.
    GdiFlush();
    if (mode == SoundMode::Async || SoundWaitsEnded()) {
        const std::lock_guard lock(playing);
        playingAsync = sound;
        PlaySoundW(reinterpret_cast<LPCWSTR>(playingAsync.constData()), nullptr,
                   kFlags | SND_ASYNC);
        return;
    }
    std::future<void> played = std::async(std::launch::async, [&sound] {
        PlaySoundW(reinterpret_cast<LPCWSTR>(sound.constData()), nullptr, kFlags | SND_SYNC);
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
