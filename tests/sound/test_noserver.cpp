// PlayWave on a machine without any audio server: every play returns at once, silently,
// whatever the file and the mode.

#include "platform/sound.h"
#include "tests/support/assetfolder.h"
#include "tests/support/pulseserver/soundtesting.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace wavebuilder;

namespace {

struct NoServer {
    const char* name;
    const char* pulseServer; // nullptr: not set, the default places are looked up
};

void PrintTo(const NoServer& n, std::ostream* os) {
    *os << n.name;
}

class SoundWithoutServer : public testing::TestWithParam<NoServer> {};

TEST_P(SoundWithoutServer, EveryPlayReturnsAtOnce) {
    QTemporaryDir runtime; // an empty runtime folder: no server socket in it
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    if (GetParam().pulseServer)
        qputenv("PULSE_SERVER", GetParam().pulseServer);
    else
        qunsetenv("PULSE_SERVER");

    AssetFolder folder(AssetFolder::Contents::Empty);
    WriteBytes("tone.wav", ToneWave(int(kShortestToneMs)));
    WriteBytes("garbage.wav", Bytes(3000, 0x33));
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"tone.wav", "missing.wav", "garbage.wav"}) {
            for (SoundMode mode : {SoundMode::Sync, SoundMode::Async}) {
                const double took = ElapsedMs([&] { PlayWave(name, mode); });
                if (round == 0)
                    std::cout << name << (mode == SoundMode::Sync ? " sync: " : " async: ") << took
                              << " ms\n";
                EXPECT_LT(took, kDidNotWaitMs) << name << " in round " << round;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SoundWithoutServer,
                         testing::Values(NoServer{"SocketThatDoesNotExist",
                                                  "unix:/nonexistent/pulse/native"},
                                         NoServer{"NothingConfigured", nullptr},
                                         NoServer{"ClosedLocalPort", "tcp:127.0.0.1:9"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A whole hand at the table, with its six sounds, on a machine without sound: it is
// silent and no card waits for anything.
class TableWithoutServer : public TableTest {};

TEST_F(TableWithoutServer, AHandPlaysSilentlyWithoutWaiting) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
    for (const char* name : {"hit.wav", "win.wav", "lose.wav"})
        WriteBytes(assets.File(name), ToneWave(300));
    OpenTable();
    const double took = ElapsedMs([&] {
        DealHand(Cards({10, 7}, {10, 9}));
        FinishHand();
    });
    std::cout << "a hand without a sound server took " << took << " ms\n";
    EXPECT_EQ(GameState.ResultText, "WIN!");
    // Five card sounds of 300 ms would take 1.5 s if the cards waited for them, and one that
    // waited for the missing server a whole second; a hand that waits for nothing takes some
    // milliseconds.
    EXPECT_LT(took, 1000);
}

} // namespace
