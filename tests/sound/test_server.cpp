// PlayWave on a real audio server: a private PulseAudio with a null sink (see pulseserver.h),
// one per test process. The timings are those of the sound API itself, in real time.

#include "platform/sound.h"
#include "platform/wavefile.h"
#include "tests/support/assetfolder.h"
#include "tests/support/pulseserver/pulseserver.h"
#include "tests/support/pulseserver/soundtesting.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <thread>

using namespace wavebuilder;

namespace {

class SoundOnServer : public testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PulseServer>();
        server_->UseForThisProcess();
    }
    static void TearDownTestSuite() {
        PlayWave("", SoundMode::Async); // stops whatever still plays
        server_.reset();
    }
    void SetUp() override {
        folder_ = std::make_unique<AssetFolder>(AssetFolder::Contents::Empty);
        WriteBytes("tone300.wav", ToneWave(300, 440));
        WriteBytes("long.wav", ToneWave(2000, 440));
        WriteBytes("other.wav", ToneWave(2000, 880, 22050, 2));
    }
    void TearDown() override {
        PlayWave("", SoundMode::Async);
        folder_.reset();
    }

    static double Latency() {
        const auto ms = server_->SinkLatencyMs();
        if (!ms)
            ADD_FAILURE() << "the server reports no sink latency";
        return ms.value_or(0);
    }

    // The game's streams on the server once it has caught up: a stream is created and
    // withdrawn by the sound thread, so the server may see a change a little after the call
    // that made it returned.
    static QStringList SettledStreams(const QStringList& expected) {
        QStringList streams = server_->GameStreams();
        for (int i = 0; i < 50 && streams != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            streams = server_->GameStreams();
        }
        return streams;
    }

    static std::unique_ptr<PulseServer> server_;
    std::unique_ptr<AssetFolder> folder_;
};

std::unique_ptr<PulseServer> SoundOnServer::server_;

// Root mean square and peak of a stretch of samples, as fractions of full scale.
struct Level {
    double rms = 0, peak = 0;
    int clipped = 0;
};

Level LevelOf(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    Level l;
    double sum = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) {
        const double v = s[i] / 32768.0;
        sum += v * v;
        l.peak = std::max(l.peak, std::abs(v));
        l.clipped += s[i] >= 32767 || s[i] <= -32767;
    }
    if (to > from)
        l.rms = std::sqrt(sum / double(to - from));
    return l;
}

// The stretch from the first to the last sample above threshold (fraction of full scale).
std::pair<std::size_t, std::size_t> AudibleSpan(const std::vector<std::int16_t>& s,
                                                double threshold) {
    const auto loud = [&](std::int16_t v) { return std::abs(v / 32768.0) > threshold; };
    const auto first = std::find_if(s.begin(), s.end(), loud);
    if (first == s.end())
        return {0, 0};
    const auto last = std::find_if(s.rbegin(), s.rend(), loud);
    return {std::size_t(first - s.begin()), std::size_t(s.rend() - last)};
}

TEST_F(SoundOnServer, SyncPlayBlocksForTheWaveAndTheServerLatency) {
    // Several plays in a row, the first of the process included (each ctest test is a
    // process of its own).
    for (int i = 0; i < 6; ++i) {
        const double before = Latency();
        const double took = ElapsedMs([] { PlayWave("tone300.wav", SoundMode::Sync); });
        const double after = Latency();
        const double expected = 300 + (before + after) / 2;
        std::cout << "sync play " << i << ": " << took << " ms, expected " << expected
                  << " ms (300 ms wave, server latency " << before << " / " << after << " ms)\n";
        // Returning early cuts the sound short when the next one starts; waiting on after it
        // holds the next card. 40 ms either way is a cut or a pause a player hears, and eight
        // times the 5 ms that a play takes over its wave and latency here.
        EXPECT_NEAR(took, expected, 40) << "play " << i;
    }
}

TEST_F(SoundOnServer, SyncPlayTakesNoEventsAndTimersDueMeanwhileRunRightAfter) {
    bool fired = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { fired = true; });
    timer.start(10);
    const double took = ElapsedMs([] { PlayWave("tone300.wav", SoundMode::Sync); });
    EXPECT_GE(took, 250); // it did wait: the 300 ms wave, less 50 ms for a coarse clock
    EXPECT_FALSE(fired) << "events were served during the synchronous play";
    QCoreApplication::processEvents();
    EXPECT_TRUE(fired) << "the timer that fell due was not served at once afterwards";
}

TEST_F(SoundOnServer, AsyncPlayReturnsAtOnceAndIsHeard) {
    double took = 0;
    const auto rec = server_->Record(
        [&] { took = ElapsedMs([] { PlayWave("tone300.wav", SoundMode::Async); }); }, 600);
    std::cout << "background play returned after " << took << " ms\n";
    EXPECT_LT(took, kDidNotWaitMs);
    const auto [from, to] = AudibleSpan(rec, 0.1);
    const double heardMs = double(to - from) * 1000 / 44100;
    std::cout << "heard for " << heardMs << " ms\n";
    EXPECT_NEAR(heardMs, 300, 15); // whole: 15 ms is the fade at each end and the threshold
    EXPECT_NEAR(LevelOf(rec, from, to).peak, 0.5, 0.05); // the tone is at half scale
}

TEST_F(SoundOnServer, AsyncPlayStopsTheSoundStillPlaying) {
    PlayWave("long.wav", SoundMode::Async);
    EXPECT_EQ(SettledStreams({"long.wav"}), QStringList{"long.wav"});
    const double took = ElapsedMs([] { PlayWave("other.wav", SoundMode::Async); });
    EXPECT_LT(took, kDidNotWaitMs);
    EXPECT_EQ(SettledStreams({"other.wav"}), QStringList{"other.wav"});
}

TEST_F(SoundOnServer, AStoppedSoundIsNoLongerHeard) {
    // A two-second sound, after 200 ms another of 300 ms: from 500 ms on it is quiet.
    WriteBytes("short880.wav", ToneWave(300, 880));
    const auto rec = server_->Record(
        [] {
            PlayWave("long.wav", SoundMode::Async);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            PlayWave("short880.wav", SoundMode::Async);
        },
        800);
    const auto [from, to] = AudibleSpan(rec, 0.05);
    const double heardMs = double(to - from) * 1000 / 44100;
    std::cout << "heard for " << heardMs << " ms of " << rec.size() * 1000 / 44100 << " ms\n";
    // 200 ms of the first, then 300 ms of the second: the fault, the first going on under the
    // second, is heard for its whole 2 s. 150 ms either side leave room for the sleep above.
    EXPECT_GT(heardMs, 450);
    EXPECT_LT(heardMs, 650) << "the first sound went on playing";
}

TEST_F(SoundOnServer, SyncPlayAfterABackgroundOneWaitsOnlyForItsOwnSound) {
    PlayWave("long.wav", SoundMode::Async);
    const double took = ElapsedMs([] { PlayWave("tone300.wav", SoundMode::Sync); });
    std::cout << "sync play after a background one: " << took << " ms\n";
    // Waiting for the background sound as well would take its 2 s; 40 ms as above.
    EXPECT_NEAR(took, 300 + Latency(), 40);
    EXPECT_EQ(SettledStreams({}), QStringList{});
}

TEST_F(SoundOnServer, UnplayableFilesReturnAtOnceAndPlayNothing) {
    WriteBytes("garbage.wav", Bytes(20000, 0x41));
    const Bytes good = ToneWave(300);
    WriteBytes("truncated.wav", Bytes(good.begin(), good.begin() + 1000));
    WriteBytes("empty.wav", {});
    QDir().mkdir("folder.wav");
    for (const char* name :
         {"missing.wav", "garbage.wav", "truncated.wav", "empty.wav", "folder.wav", ""}) {
        for (SoundMode mode : {SoundMode::Sync, SoundMode::Async}) {
            PlayWave("long.wav", SoundMode::Async);
            const double took = ElapsedMs([&] { PlayWave(name, mode); });
            EXPECT_LT(took, kDidNotWaitMs) << name;
            // Like the system's own call, a new request ends the sound that played.
            EXPECT_EQ(SettledStreams({}), QStringList{}) << name;
        }
    }
}

TEST_F(SoundOnServer, EightBitAndStereoWavesPlayForTheirLength) {
    Format f;
    f.bits = 8;
    f.rate = 11025;
    Bytes samples;
    for (int i = 0; i < 11025 * 3 / 10; ++i)
        samples.push_back(std::uint8_t(128 + 64 * std::sin(2 * M_PI * 440 * i / 11025.0)));
    WriteBytes("u8.wav", Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", samples)}));
    WriteBytes("stereo.wav", ToneWave(300, 440, 48000, 2));
    for (const char* name : {"u8.wav", "stereo.wav"}) {
        const double took = ElapsedMs([&] { PlayWave(name, SoundMode::Sync); });
        std::cout << name << ": " << took << " ms\n";
        // Played at the wrong rate or width, the 300 ms would take half or twice as long.
        EXPECT_NEAR(took, 300 + Latency(), 40) << name;
    }
}

// The game's own sounds, as the build generates them.
struct GameSound {
    const char* name;
    double maxMs;
};

void PrintTo(const GameSound& g, std::ostream* os) {
    *os << g.name;
}

class GameSounds : public SoundOnServer, public testing::WithParamInterface<GameSound> {};

TEST_P(GameSounds, AreAudibleNotClippedAndShort) {
    const GameSound& g = GetParam();
    const QString source = QDir(AssetFolder::SourceDir()).filePath(g.name);
    if (!QFile::exists(source))
        GTEST_SKIP() << g.name << " has not been generated into " << source.toStdString();
    QFile::copy(source, g.name);
    const auto wave = LoadWave(g.name);
    ASSERT_TRUE(wave.has_value()) << g.name << " is not a wave the player can play";
    const double fileMs = double(wave->DurationUs()) / 1000;

    double took = 0;
    const auto rec =
        server_->Record([&] { took = ElapsedMs([&] { PlayWave(g.name, SoundMode::Sync); }); });
    const auto [from, to] = AudibleSpan(rec, 0.01); // above -40 dBFS
    const double heardMs = double(to - from) * 1000 / 44100;
    const Level level = LevelOf(rec, from, to);
    std::cout << g.name << ": file " << fileMs << " ms, play " << took << " ms, heard " << heardMs
              << " ms, peak " << 20 * std::log10(std::max(level.peak, 1e-9)) << " dBFS, rms "
              << 20 * std::log10(std::max(level.rms, 1e-9)) << " dBFS\n";
    EXPECT_LT(fileMs, g.maxMs);
    EXPECT_GT(heardMs, 30) << "barely audible";
    EXPECT_LE(heardMs, fileMs + 10); // 10 ms: the recording's own rounding
    EXPECT_GT(level.rms, 0.03) << "too quiet (below -30 dBFS)";
    EXPECT_LT(level.peak, 0.99) << "reaches full scale";
    EXPECT_EQ(level.clipped, 0);
    EXPECT_NEAR(took, fileMs + Latency(), 40); // as for the plays above
}

INSTANTIATE_TEST_SUITE_P(Assets, GameSounds,
                         testing::Values(GameSound{"hit.wav", 350}, GameSound{"win.wav", 3000},
                                         GameSound{"lose.wav", 3000}),
                         [](const auto& info) {
                             return std::string(info.param.name).substr(0, 3);
                         });

} // namespace
