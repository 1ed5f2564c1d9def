#pragma once
// Damaged wave files for the table's three sounds, and a hand that plays the sound in
// question: the four opening cards and the reveal for "hit.wav", a won hand for "win.wav", a
// lost one for "lose.wav". A damaged sound is never reported: the hand plays silently.

#include "tests/support/assetfolder.h"
#include "tests/support/wavebuilder/wavebuilder.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace damagedwaves {

using namespace wavebuilder;

inline QByteArray AsBytes(const Bytes& b) {
    return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
}

inline Bytes Cut(Bytes b, std::size_t size) {
    b.resize(size);
    return b;
}

struct WaveDamage {
    const char* name;
    std::function<void(const AssetFolder&, const QString&)> make;
    bool audible; // the intact tone only: shows that the test hears a sound that plays
    const char* catches;
};

inline void PrintTo(const WaveDamage& d, std::ostream* os) {
    *os << d.name;
}

inline std::function<void(const AssetFolder&, const QString&)> Written(const Bytes& bytes) {
    return [bytes](const AssetFolder& folder, const QString& name) {
        folder.Remove(name);
        folder.Write(name, AsBytes(bytes));
    };
}

inline std::vector<WaveDamage> WaveDamages() {
    const Bytes tone = ToneWave(120, 880);
    Format noChannels;
    noChannels.channels = 0;
    Format absurdRate;
    absurdRate.rate = 0xffffffffu;
    return {
        {"IntactTone", Written(tone), true, "(none: the sound is heard)"},
        {"TruncatedInTheData", Written(Cut(tone, tone.size() / 2)), false,
         "samples read past the end of the file"},
        {"TruncatedInTheHeader", Written(Cut(tone, 30)), false,
         "a format read from bytes the file does not have"},
        {"NotAWave", Written(Bytes{'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e', '\n'}), false,
         "noise played from a file of another kind"},
        {"Empty", Written({}), false, "an empty file taken for a wave"},
        {"RiffSizeHuge",
         Written(Riff({Chunk("fmt ", FmtBody({})), Chunk("data", ToneSamples(50))}, 0xffffffffu)),
         false, "a RIFF size that points far past the file"},
        {"DataSizeHuge",
         Written(Riff({Chunk("fmt ", FmtBody({})), Chunk("data", ToneSamples(50), 0x7ffffff0)})),
         false, "a data size of 2 GB, read or allocated"},
        {"NoChannels",
         Written(Riff({Chunk("fmt ", FmtBody(noChannels)), Chunk("data", ToneSamples(50))})), false,
         "a division by a frame size of 0"},
        {"AbsurdRate",
         Written(Riff({Chunk("fmt ", FmtBody(absurdRate)), Chunk("data", ToneSamples(50))})), false,
         "a stream asked for at 4 GHz"},
        {"LargerThanAnySound",
         [](const AssetFolder& folder, const QString& name) {
             // A good header before 40 MB of zeros (a sparse file, written in no time).
             folder.Remove(name);
             folder.Write(name,
                          AsBytes(Riff({Chunk("fmt ", FmtBody({})), Chunk("data", {}, 40 << 20)})));
             QFile file(folder.File(name));
             file.resize(qint64(40 << 20) + 44);
         },
         false, "a whole 40 MB file read for a card's sound"},
        {"AFolderOfThatName",
         [](const AssetFolder& folder, const QString& name) {
             folder.Remove(name);
             QDir(folder.Path()).mkdir(name);
         },
         false, "a folder opened as a file"},
        {"APipeOfThatName",
         [](const AssetFolder& folder, const QString& name) { folder.MakePipe(name); }, false,
         "the game held for good opening a pipe that no one writes to"},
    };
}

struct SoundCase {
    const char* file;
    // The dealer's and the player's first two card values for the hand that plays it.
    std::vector<int> dealer, player;
    const char* result;
};

inline void PrintTo(const SoundCase& c, std::ostream* os) {
    *os << c.file;
}

inline const SoundCase kSounds[] = {
    {"hit.wav", {10, 7}, {10, 9}, "WIN!"},
    {"win.wav", {10, 7}, {10, 9}, "WIN!"},
    {"lose.wav", {10, 9}, {10, 7}, "LOSE!"},
};

// Every sound with every damage, named like "hit_truncated" in the test list.
inline auto SoundsWithDamages() {
    return testing::Combine(testing::ValuesIn(kSounds), testing::ValuesIn(WaveDamages()));
}

inline std::string
SoundWithDamageName(const testing::TestParamInfo<std::tuple<SoundCase, WaveDamage>>& info) {
    QString file = std::get<0>(info.param).file;
    file.remove(".wav");
    return file.toStdString() + "_" + std::get<1>(info.param).name;
}

} // namespace damagedwaves
