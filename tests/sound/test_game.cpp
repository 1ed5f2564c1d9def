// The card table's sounds on a real audio server (a private PulseAudio, see pulseserver.h):
// what a player hears during a hand. The game's timers run on the test clock; the real time
// spent is that of the synchronous card sounds alone.

#include "tests/support/pulseserver/pulseserver.h"
#include "tests/support/pulseserver/soundtesting.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <gtest/gtest.h>
#include <iostream>
#include <memory>

using namespace wavebuilder;

namespace {

constexpr int kRate = 44100;
constexpr double kHitToneMs = 100, kHitSilenceMs = 60, kWinMs = 400;

// Stretches of sound in a recording, in milliseconds: runs of samples above threshold with
// gaps shorter than 5 ms bridged.
struct Burst {
    double startMs, lengthMs;
};

// A count of samples in milliseconds.
double Ms(std::size_t samples) {
    return double(samples) * 1000 / kRate;
}

std::vector<Burst> Bursts(const std::vector<std::int16_t>& s, double threshold = 0.1) {
    std::vector<Burst> bursts;
    const std::size_t bridge = kRate * 5 / 1000;
    std::size_t start = 0, last = 0;
    bool in = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i] / 32768.0) <= threshold)
            continue;
        if (in && i - last > bridge) {
            bursts.push_back({Ms(start), Ms(last + 1 - start)});
            in = false;
        }
        if (!in) {
            start = i;
            in = true;
        }
        last = i;
    }
    if (in)
        bursts.push_back({Ms(start), Ms(last + 1 - start)});
    return bursts;
}

void Print(const char* what, const std::vector<Burst>& bursts) {
    std::cout << what << ":";
    for (const Burst& b : bursts)
        std::cout << " [" << b.startMs << " ms, " << b.lengthMs << " ms long]";
    std::cout << "\n";
}

class TableSounds : public TableTest {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PulseServer>();
        server_->UseForThisProcess();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        TableTest::SetUp();
        // Sounds of our own that are easy to tell apart: a short hit with silence after it.
        Bytes hit = ToneSamples(int(kHitToneMs), 1000);
        const Bytes silence = Bytes(std::size_t(kRate * kHitSilenceMs / 1000) * 2, 0);
        hit.insert(hit.end(), silence.begin(), silence.end());
        Format f;
        WriteBytes(assets.File("hit.wav"), Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", hit)}));
        WriteBytes(assets.File("win.wav"), ToneWave(int(kWinMs), 660));
        WriteBytes(assets.File("lose.wav"), ToneWave(int(kWinMs), 330));
        OpenTable();
    }

    static std::unique_ptr<PulseServer> server_;
};

std::unique_ptr<PulseServer> TableSounds::server_;

TEST_F(TableSounds, EachOpeningCardWaitsForTheWholeSoundOfTheCardBefore) {
    double took = 0;
    const auto rec = server_->Record([&] {
        took = ElapsedMs([&] { DealHand(Cards({10, 7}, {10, 9})); });
    });
    const auto bursts = Bursts(rec);
    Print("the deal", bursts);
    const double latency = server_->SinkLatencyMs().value_or(0);
    const double perCard = kHitToneMs + kHitSilenceMs;
    std::cout << "the deal took " << took << " ms, " << perCard << " ms of sound per card\n";
    ASSERT_EQ(bursts.size(), 4u) << "one hit sound per opening card";
    for (std::size_t i = 0; i < bursts.size(); ++i) {
        // A card that does not wait for the sound before it cuts that sound's 100 ms tone;
        // 10 ms is the recording's rounding at both ends.
        EXPECT_NEAR(bursts[i].lengthMs, kHitToneMs, 10) << "card " << i + 1 << " cut short";
        if (i > 0) {
            // A card that did not wait comes 160 ms early; 40 ms leave room for the server.
            EXPECT_NEAR(bursts[i].startMs - bursts[i - 1].startMs, perCard, 40)
                << "card " << i + 1 << " did not wait for the sound before it";
        }
    }
    // Four waits of the whole sound each: one missing is 160 ms off, 10 ms a card and 40 ms in
    // all are left for the machine.
    EXPECT_NEAR(took, 4 * (perCard + latency), 4 * 10 + 40);
}

TEST_F(TableSounds, TheResultSoundPlaysInTheBackgroundAfterTheReveal) {
    DealHand(Cards({10, 7}, {10, 9})); // the dealer stands on 17, the player wins with 19
    double took = 0;
    const auto rec = server_->Record(
        [&] {
            took = ElapsedMs([&] {
                Click(form->Button3); // STAND
                clock.RunUntilIdle();
            });
        },
        int(kWinMs) + 200);
    const auto bursts = Bursts(rec);
    Print("stand and result", bursts);
    std::cout << "stand to result took " << took << " ms\n";
    ASSERT_EQ(bursts.size(), 2u) << "the hidden card's hit, then the result";
    EXPECT_NEAR(bursts[0].lengthMs, kHitToneMs, 10);
    EXPECT_NEAR(bursts[1].lengthMs, kWinMs, 15) << "win.wav not heard whole";
    // Only the reveal's sound held the table; the result's went on in the background. Had it
    // held the table too, that would be 400 ms more: 100 ms leave room for the machine.
    EXPECT_LT(took, kHitToneMs + kHitSilenceMs + 100);
}

} // namespace
