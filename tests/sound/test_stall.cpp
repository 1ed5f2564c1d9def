// PlayWave when the audio server stops answering or vanishes, before or in the middle of a
// play: the game is held no longer than the sound's length plus the margin, and plays again
// once a server answers. Each test has a private server of its own to stop or kill.

#include "platform/sound.h"
#include "tests/support/assetfolder.h"
#include "tests/support/pulseserver/pulseserver.h"
#include "tests/support/pulseserver/soundtesting.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <thread>

using namespace wavebuilder;

namespace {

constexpr double kToneMs = kShortestToneMs;
constexpr double kBoundMs = kToneMs + kSyncMarginMs;

class SoundStall : public testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<AssetFolder>(AssetFolder::Contents::Empty);
        WriteBytes("tone.wav", ToneWave(int(kToneMs)));
        WriteBytes("long.wav", ToneWave(2000));
        server_ = std::make_unique<PulseServer>();
        server_->UseForThisProcess();
        ASSERT_TRUE(PlaysProperly()) << "no proper play on a fresh server";
    }
    void TearDown() override {
        server_.reset(); // its end breaks the player's connection
        PlayWave("", SoundMode::Async);
        folder_.reset();
    }

    // Whether a synchronous play, within a few tries, blocks for the tone as it should: the
    // first tries may still meet the connection to an earlier server, or give up early
    // while a server that stalled before has not answered again.
    static bool PlaysProperly() {
        for (int i = 0; i < 4; ++i) {
            const double took = ElapsedMs([] { PlayWave("tone.wav", SoundMode::Sync); });
            if (took > kToneMs - 20 && took < kToneMs + 60)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Times a synchronous play of name while another thread does to the server what
    // interfere does, afterMs into the play.
    double PlayAndMeanwhile(const char* name, int afterMs, void (PulseServer::*interfere)()) {
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
            (server_.get()->*interfere)();
        });
        const double took = ElapsedMs([&] { PlayWave(name, SoundMode::Sync); });
        t.join();
        return took;
    }

    std::unique_ptr<AssetFolder> folder_;
    std::unique_ptr<PulseServer> server_;
};

TEST_F(SoundStall, ServerStoppingMidPlayHoldsTheGameNoLongerThanTheBound) {
    const double took = PlayAndMeanwhile("tone.wav", 100, &PulseServer::Pause);
    std::cout << "play with the server stopped after 100 ms: " << took << " ms (bound " << kBoundMs
              << " ms)\n";
    // Held past the bound, or given up well before it. 50 ms either side leave room for the
    // pause to reach the server and for a busy machine.
    EXPECT_LE(took, kBoundMs + 50);
    EXPECT_GE(took, kBoundMs - 50) << "gave up before the bound: did it wait for the server?";

    // The server still does not answer: the game goes on silently, without waiting again.
    for (SoundMode mode : {SoundMode::Sync, SoundMode::Async}) {
        const double next = ElapsedMs([&] { PlayWave("tone.wav", mode); });
        std::cout << "next play while stopped: " << next << " ms\n";
        EXPECT_LT(next, kDidNotWaitMs);
    }

    server_->Resume();
    EXPECT_TRUE(PlaysProperly()) << "no proper play once the server answers again";
}

TEST_F(SoundStall, ServerStoppedBeforeThePlayHoldsTheGameNoLongerThanTheBound) {
    // Also the connection to a server that stopped before the player ever met it.
    PlayWave("", SoundMode::Async);
    server_->Pause();
    const double async = ElapsedMs([] { PlayWave("long.wav", SoundMode::Async); });
    EXPECT_LT(async, kDidNotWaitMs);
    const double took = ElapsedMs([] { PlayWave("tone.wav", SoundMode::Sync); });
    std::cout << "sync play on a stopped server: " << took << " ms (bound " << kBoundMs
              << " ms), background play " << async << " ms\n";
    EXPECT_LE(took, kBoundMs + 50);
    server_->Resume();
    EXPECT_TRUE(PlaysProperly());
}

TEST_F(SoundStall, ServerKilledMidPlayEndsThePlayAtOnce) {
    const double took = PlayAndMeanwhile("long.wav", 100, &PulseServer::SendKill);
    server_->Kill();
    std::cout << "2000 ms play with the server killed after 100 ms: " << took << " ms\n";
    // Not noticed, the play would take the tone's 2 s or the bound; 600 ms leave 500 ms after
    // the kill at 100 ms for the connection to break.
    EXPECT_LT(took, 600) << "the vanished server was not noticed";

    // No server now: every play returns at once.
    for (SoundMode mode : {SoundMode::Sync, SoundMode::Async})
        EXPECT_LT(ElapsedMs([&] { PlayWave("tone.wav", mode); }), kDidNotWaitMs);

    // A new server comes up: the game is heard again.
    server_ = std::make_unique<PulseServer>();
    server_->UseForThisProcess();
    EXPECT_TRUE(PlaysProperly());
}

TEST_F(SoundStall, ServerKilledDuringABackgroundPlayLeavesTheNextPlaysWorking) {
    PlayWave("long.wav", SoundMode::Async);
    server_->Kill();
    EXPECT_LT(ElapsedMs([] { PlayWave("tone.wav", SoundMode::Sync); }), kDidNotWaitMs);
    server_ = std::make_unique<PulseServer>();
    server_->UseForThisProcess();
    EXPECT_TRUE(PlaysProperly());
}

} // namespace
