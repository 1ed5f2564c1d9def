// Damaged sound files at the table, with no audio server (as on a machine without sound):
// whatever the damage, the hand plays through on schedule and nothing is reported.

#include "tests/reliability/damagedwaves.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

namespace {

using namespace damagedwaves;

class DamagedWave : public TableTest,
                    public testing::WithParamInterface<std::tuple<SoundCase, WaveDamage>> {
protected:
    void SetUp() override {
        qputenv("PULSE_SERVER", "unix:/nonexistent/pulse/native");
        TableTest::SetUp();
        for (const SoundCase& sound : kSounds)
            assets.Write(sound.file, AsBytes(ToneWave(120, 440)));
        const auto& [sound, damage] = GetParam();
        damage.make(assets, sound.file);
        OpenTable();
    }

    ErrorBoxCatcher boxes;
};

TEST_P(DamagedWave, IsSilentAndTheHandPlaysOn) {
    const auto& [sound, damage] = GetParam();
    SCOPED_TRACE(damage.catches);
    DealHand(Cards(sound.dealer, sound.player));
    EXPECT_EQ(VisibleControls(*form), "Label8 Button2 Button3");
    for (int slot : {1, 8, 9})
        EXPECT_EQ(PictureIn(slot), CardPicture(slot));
    Click(form->Button3);
    clock.RunUntilIdle();
    EXPECT_EQ(form->Label13->text().toStdString(), sound.result);
    EXPECT_EQ(VisibleControls(*form), "Label8 Button4");
    Click(form->Button4);
    EXPECT_EQ(boxes.Messages(), QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedWave, SoundsWithDamages(), SoundWithDamageName);

} // namespace
