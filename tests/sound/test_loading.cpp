// The sound client library is not part of the program: it is opened by the first sound
// that can play, not at start-up, and not by a sound whose file is missing.

#include "platform/sound.h"
#include "tests/support/assetfolder.h"
#include "tests/support/pulseserver/soundtesting.h"

#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace wavebuilder;

namespace {

bool PulseLoaded() {
    // RTLD_NOLOAD only finds a library already in the process; it loads nothing.
    void* handle = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle); // gives back the reference just taken, the library stays
    return true;
}

TEST(SoundLibrary, IsOpenedByTheFirstPlayableSoundOnly) {
    ASSERT_FALSE(PulseLoaded()) << "the program loads the sound library before any sound";

    QTemporaryDir runtime; // no server anywhere: the library is opened all the same
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    AssetFolder folder(AssetFolder::Contents::Empty);
    WriteBytes("tone.wav", ToneWave(int(kShortestToneMs)));
    WriteBytes("garbage.wav", Bytes(300, 0x33));

    PlayWave("missing.wav", SoundMode::Sync);
    PlayWave("garbage.wav", SoundMode::Async);
    EXPECT_FALSE(PulseLoaded()) << "a sound that cannot play opened the library";

    const double took = ElapsedMs([] { PlayWave("tone.wav", SoundMode::Sync); });
    EXPECT_TRUE(PulseLoaded());
    EXPECT_LT(took, kDidNotWaitMs);
}

} // namespace
