// Damaged sound files at the table on a real audio server (a private PulseAudio, see
// pulseserver.h): a damaged sound is not heard, does not hold the table, and nothing is
// reported. Only the sound under test is present, so whatever is heard is its.

#include "tests/reliability/damagedwaves.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/pulseserver/pulseserver.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <cmath>
#include <iostream>

namespace {

using namespace damagedwaves;

double Peak(const std::vector<std::int16_t>& samples) {
    double peak = 0;
    for (std::int16_t s : samples)
        peak = std::max(peak, std::abs(s / 32768.0));
    return peak;
}

class DamagedWaveOnServer : public TableTest,
                            public testing::WithParamInterface<std::tuple<SoundCase, WaveDamage>> {
protected:
    static void SetUpTestSuite() {
        server_ = std::make_unique<PulseServer>();
        server_->UseForThisProcess();
    }
    static void TearDownTestSuite() { server_.reset(); }

    void SetUp() override {
        TableTest::SetUp();
        const auto& [sound, damage] = GetParam();
        damage.make(assets, sound.file);
        OpenTable();
    }

    static std::unique_ptr<PulseServer> server_;
    ErrorBoxCatcher boxes;
};

std::unique_ptr<PulseServer> DamagedWaveOnServer::server_;

TEST_P(DamagedWaveOnServer, IsNotHeardAndDoesNotHoldTheTable) {
    // Named, not bound, so that the lambdas below can capture them.
    const SoundCase& sound = std::get<0>(GetParam());
    const WaveDamage& damage = std::get<1>(GetParam());
    SCOPED_TRACE(damage.catches);
    double took = 0;
    const auto recording = server_->Record(
        [&] {
            took = ElapsedMs([&] {
                DealHand(Cards(sound.dealer, sound.player));
                Click(form->Button3);
                clock.RunUntilIdle();
            });
        },
        400);
    std::cout << sound.file << " " << damage.name << ": the hand took " << took << " ms, peak "
              << Peak(recording) << "\n";
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(form->Label13->text().toStdString(), sound.result);
    if (damage.audible) {
        EXPECT_GT(Peak(recording), 0.2) << "the intact sound was not heard";
    } else {
        EXPECT_LT(Peak(recording), 0.01) << "a damaged sound was heard";
        // Five card sounds that each waited for a server's margin would take seconds, one
        // alone a second; a hand that waits for nothing takes some milliseconds.
        EXPECT_LT(took, 1000) << "the card sounds held the table";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWaveOnServer, SoundsWithDamages(), SoundWithDamageName);

} // namespace
