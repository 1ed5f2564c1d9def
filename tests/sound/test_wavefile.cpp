// The wave file reader on its own: which headers it takes, and that everything broken,
// truncated or absurd is refused without reading past the bytes it was given.

#include "platform/wavefile.h"
#include "tests/support/wavebuilder/wavebuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace wavebuilder;

namespace {

const Bytes kSamples = ToneSamples(10); // 441 frames of 16-bit mono

// Fields not set here, such as blockAlign and subformat, keep Format's defaults; the helpers
// further down change them to break one thing at a time.
Format Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Format f;
    f.tag = tag;
    f.channels = channels;
    f.rate = rate;
    f.bits = bits;
    return f;
}

// Riff and Chunk are given no sizes of their own, so a refused case built this way can fail only
// for its format or its data.
Bytes Simple(const Format& f, const Bytes& data = kSamples) {
    return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", data)});
}

std::optional<WaveLayout> Parse(const Bytes& b) {
    return ParseWave(b.data(), b.size());
}

// A file the reader must take and the layout it must give. dataBytes counts whole frames, so it
// can be less than the data chunk holds.
struct Accepted {
    const char* name;
    Bytes file;
    WaveSampleFormat sampleFormat;
    int channels;
    int rate;
    int bytesPerFrame;
    std::size_t dataBytes;
};

// Test names and failures show the case's name, not its bytes.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.name;
}

class WaveAccepted : public testing::TestWithParam<Accepted> {};

TEST_P(WaveAccepted, GivesFormatAndWholeFramesInsideTheFile) {
    const Accepted& c = GetParam();
    const auto layout = Parse(c.file);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->format.sampleFormat, c.sampleFormat);
    EXPECT_EQ(layout->format.channels, c.channels);
    EXPECT_EQ(layout->format.sampleRate, c.rate);
    EXPECT_EQ(layout->format.bytesPerFrame, c.bytesPerFrame);
    EXPECT_EQ(layout->dataBytes, c.dataBytes);
    // ASSERT rather than EXPECT: the lines below index the file at dataOffset and must not run
    // with a range outside it.
    ASSERT_LE(layout->dataOffset + layout->dataBytes, c.file.size());
    // The data really is where the samples were put.
    EXPECT_EQ(c.file[layout->dataOffset], kSamples[0]);
    EXPECT_EQ(c.file[layout->dataOffset + 2], kSamples[2]);
}

Bytes WithPadByteMissing() {
    // An odd data chunk as the very last one, its pad byte left out, the RIFF size to match.
    Bytes f = Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 8000, 8))),
                    Chunk("data", Bytes(kSamples.begin(), kSamples.begin() + 101))});
    f.pop_back();
    // The RIFF size counts what follows the first 8 bytes. Left as it was, it would reach one byte
    // past the file, which is refused, as in RiffSizePastTheFile.
    const std::uint32_t riff = std::uint32_t(f.size() - 8);
    // Stored low byte first in bytes 4 to 7: 0x0102 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i)
        f[4 + i] = std::uint8_t(riff >> (8 * i));
    return f;
}

Bytes WithTrailingJunk() {
    Bytes f = Simple(Fmt(1, 1, 44100, 16));
    const Bytes junk(100, 0xEE);
    f.insert(f.end(), junk.begin(), junk.end()); // past the RIFF size: ignored
    return f;
}

// Five bytes, so the chunk needs a pad byte: a reader that steps 5 bytes instead of 6 lands on the
// padding and misses the chunk behind it.
const Bytes kOddList = {'I', 'N', 'F', 'O', 'x'};

// Where a case carries all of kSamples, the expected count is its 882 bytes rounded down to whole
// frames: at 4 bytes a frame 220 fit, giving 880, while at 6 bytes 147 frames use all 882.
// LowestRate and HighestRate sit on the edges whose outer neighbours, 999 and 384001, are in the
// refused list. The names become part of the test names, so they must be unique and without spaces
// or dashes.
INSTANTIATE_TEST_SUITE_P(
    Headers, WaveAccepted,
    testing::Values(
        Accepted{"Pcm16Mono", Simple(Fmt(1, 1, 44100, 16)), WaveSampleFormat::S16LE, 1, 44100, 2,
                 882},
        Accepted{"Pcm8Mono", Simple(Fmt(1, 1, 8000, 8)), WaveSampleFormat::U8, 1, 8000, 1, 882},
        Accepted{"Pcm16Stereo", Simple(Fmt(1, 2, 22050, 16)), WaveSampleFormat::S16LE, 2, 22050, 4,
                 880},
        Accepted{"Pcm24", Simple(Fmt(1, 2, 48000, 24)), WaveSampleFormat::S24LE, 2, 48000, 6, 882},
        Accepted{"Pcm32", Simple(Fmt(1, 1, 96000, 32)), WaveSampleFormat::S32LE, 1, 96000, 4, 880},
        Accepted{"Float32", Simple(Fmt(3, 1, 44100, 32)), WaveSampleFormat::Float32LE, 1, 44100, 4,
                 880},
        Accepted{"ExtensiblePcm", Simple(Fmt(0xFFFE, 2, 44100, 16)), WaveSampleFormat::S16LE, 2,
                 44100, 4, 880},
        Accepted{"LowestRate", Simple(Fmt(1, 1, 1000, 16)), WaveSampleFormat::S16LE, 1, 1000, 2,
                 882},
        Accepted{"HighestRate", Simple(Fmt(1, 1, 384000, 16)), WaveSampleFormat::S16LE, 1, 384000,
                 2, 882},
        Accepted{"OddChunkBeforeFmt",
                 Riff({Chunk("LIST", kOddList), Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))),
                       Chunk("data", kSamples)}),
                 WaveSampleFormat::S16LE, 1, 44100, 2, 882},
        Accepted{"DataBeforeFmt",
                 Riff({Chunk("data", kSamples), Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16)))}),
                 WaveSampleFormat::S16LE, 1, 44100, 2, 882},
        Accepted{"HalfFrameAtTheEndDropped",
                 Simple(Fmt(1, 2, 44100, 16), Bytes(kSamples.begin(), kSamples.begin() + 7)),
                 WaveSampleFormat::S16LE, 2, 44100, 4, 4},
        Accepted{"PadByteMissingAtTheEnd", WithPadByteMissing(), WaveSampleFormat::U8, 1, 8000, 1,
                 101},
        Accepted{"BytesAfterTheRiffIgnored", WithTrailingJunk(), WaveSampleFormat::S16LE, 1, 44100,
                 2, 882},
        Accepted{"SecondDataChunkIgnored",
                 Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))), Chunk("data", kSamples),
                       Chunk("data", Bytes(4))}),
                 WaveSampleFormat::S16LE, 1, 44100, 2, 882}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader gives no reason for a refusal, so a new case should break one thing only; a second
// fault would hide whether the first is noticed.
struct Refused {
    const char* name;
    Bytes file;
};

void PrintTo(const Refused& c, std::ostream* os) {
    *os << c.name;
}

class WaveRefused : public testing::TestWithParam<Refused> {};

TEST_P(WaveRefused, IsNotPlayable) {
    EXPECT_FALSE(Parse(GetParam().file).has_value());
}

// Two channels of 16 bits need 4 bytes a frame; 2 would fit mono.
Format WrongBlockAlign() {
    Format f = Fmt(1, 2, 44100, 16);
    f.blockAlign = 2;
    return f;
}

// Tag 0xFFFE leaves the real format to the subformat, so 2 there must be refused just as the plain
// tag 2 is in Adpcm.
Format ExtensibleOf(std::uint32_t subformat) {
    Format f = Fmt(0xFFFE, 1, 44100, 16);
    f.subformat = subformat;
    return f;
}

Bytes ExtensibleWithBadGuidTail() {
    Bytes body = FmtBody(Fmt(0xFFFE, 1, 44100, 16));
    // The body ends with the last byte of the subformat GUID. Flipping all its bits makes it
    // differ whatever it was, while the front of the GUID still says PCM.
    body.back() ^= 0xFF;
    return Riff({Chunk("fmt ", body), Chunk("data", kSamples)});
}

Bytes ExtensibleCut() {
    Bytes body = FmtBody(Fmt(0xFFFE, 1, 44100, 16));
    // Keeps the 16 basic bytes and the 2-byte extension size but not the extension, where the
    // subformat would be.
    body.resize(18);
    return Riff({Chunk("fmt ", body), Chunk("data", kSamples)});
}

Bytes FmtShort() {
    Bytes body = FmtBody(Fmt(1, 1, 44100, 16));
    // The bits per sample sit in bytes 14 and 15, so the body ends just before them.
    body.resize(14);
    return Riff({Chunk("fmt ", body), Chunk("data", kSamples)});
}

Bytes Prefix(const Bytes& b, std::size_t n) {
    return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n));
}

// Built during static initialisation from kSamples, Simple's default data, so it must stay below
// kSamples: these objects are set up in order of definition.
const Bytes kGood = Simple(Fmt(1, 1, 44100, 16));

// The extra last argument of Riff and Chunk puts a false size in place of the true one. The huge
// sizes are there for sums that overflow: 0xFFFFFFFF + 8 in 32 bits is 7, which would seem to lie
// inside the file. LessThanOneFrame has 3 bytes where a frame takes 4. A second fmt chunk is
// refused, although a second data chunk is merely ignored in the accepted list.
INSTANTIATE_TEST_SUITE_P(
    Headers, WaveRefused,
    testing::Values(
        Refused{"Empty", {}},
        Refused{"TextFile",
                Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}},
        Refused{"BigEndianRifx",
                [] {
                    Bytes b = kGood;
                    b[3] = 'X';
                    return b;
                }()},
        Refused{"NotWave",
                [] {
                    Bytes b = kGood;
                    b[8] = 'A';
                    return b;
                }()},
        Refused{"HeaderOnly", Riff({})},
        Refused{"RiffSizeBelowFour", Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16)))}, 3)},
        Refused{
            "RiffSizePastTheFile",
            Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))), Chunk("data", kSamples)}, 5000)},
        Refused{"RiffSizeHuge",
                Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))), Chunk("data", kSamples)},
                     0xFFFFFFFF)},
        Refused{"DataChunkPastTheEnd", Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))),
                                             Chunk("data", kSamples, 0x7FFFFFF0)})},
        Refused{"FmtChunkPastTheEnd",
                Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16)), 0xFFFFFFFF),
                      Chunk("data", kSamples)})},
        Refused{"NoFmt", Riff({Chunk("data", kSamples)})},
        Refused{"NoData", Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16)))})},
        Refused{"EmptyData", Simple(Fmt(1, 1, 44100, 16), {})},
        Refused{"LessThanOneFrame", Simple(Fmt(1, 2, 44100, 16), Bytes(3))},
        Refused{"FmtTooShort", FmtShort()},
        Refused{"TwoFmtChunks",
                Riff({Chunk("fmt ", FmtBody(Fmt(1, 1, 44100, 16))),
                      Chunk("fmt ", FmtBody(Fmt(1, 2, 8000, 8))), Chunk("data", kSamples)})},
        Refused{"Adpcm", Simple(Fmt(2, 1, 44100, 4))}, Refused{"MuLaw", Simple(Fmt(7, 1, 8000, 8))},
        Refused{"Pcm12Bits", Simple(Fmt(1, 1, 44100, 12))},
        Refused{"Float64", Simple(Fmt(3, 1, 44100, 64))},
        Refused{"Float16", Simple(Fmt(3, 1, 44100, 16))},
        Refused{"NoChannels", Simple(Fmt(1, 0, 44100, 16))},
        Refused{"ThreeChannels", Simple(Fmt(1, 3, 44100, 16))},
        Refused{"ZeroRate", Simple(Fmt(1, 1, 0, 16))},
        Refused{"RateTooLow", Simple(Fmt(1, 1, 999, 16))},
        Refused{"RateTooHigh", Simple(Fmt(1, 1, 384001, 16))},
        Refused{"RateAbsurd", Simple(Fmt(1, 1, 0xFFFFFFFF, 16))},
        Refused{"BlockAlignWrong", Simple(WrongBlockAlign())},
        Refused{"ExtensibleOfAdpcm", Simple(ExtensibleOf(2))},
        Refused{"ExtensibleBadGuid", ExtensibleWithBadGuidTail()},
        Refused{"ExtensibleCutShort", ExtensibleCut()},
        Refused{"CutInTheMiddleOfTheData", Prefix(kGood, kGood.size() - 1)},
        Refused{"CutInTheMiddleOfTheFmt", Prefix(kGood, 20)}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the RIFF size is readable it reaches past the cut; before that the header itself is
// incomplete. The parse at full length shows that the cut alone caused the refusals.
TEST(WaveParse, EveryTruncationOfAGoodFileIsRefused) {
    for (std::size_t n = 0; n < kGood.size(); ++n)
        EXPECT_FALSE(ParseWave(kGood.data(), n).has_value()) << "cut to " << n << " bytes";
    EXPECT_TRUE(ParseWave(kGood.data(), kGood.size()).has_value());
}

// The length is not zero, so a reader that checked the size alone would go on to read through the
// null pointer.
TEST(WaveParse, NullBufferIsRefused) {
    EXPECT_FALSE(ParseWave(nullptr, 100).has_value());
}

TEST(WaveParse, DamagedHeadersNeverGiveARangeOutsideTheFile) {
    // Every single byte of the headers set to each of a few telling values: whatever is
    // accepted must still be a sane layout inside the file.
    const Bytes base =
        Riff({Chunk("LIST", kOddList), Chunk("fmt ", FmtBody(Fmt(0xFFFE, 2, 44100, 16))),
              Chunk("data", kSamples)});
    // The samples come last and are even in number, so no pad byte follows them and all that
    // precedes them is header.
    const std::size_t headerBytes = base.size() - kSamples.size();
    for (std::size_t i = 0; i < headerBytes; ++i) {
        for (std::uint8_t v : {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF}) {
            Bytes b = base;
            b[i] = v;
            const auto layout = Parse(b);
            if (!layout)
                continue;
            // For example, 0xFF in the low byte of the data size turns 882 (0x372) into 1023, past
            // the end of the file; 0x01 turns it into 769, which, if accepted, must be cut to 768
            // for frames of 4 bytes.
            EXPECT_GT(layout->dataBytes, 0u);
            EXPECT_LE(layout->dataOffset + layout->dataBytes, b.size()) << "byte " << i;
            EXPECT_EQ(layout->dataBytes % std::size_t(layout->format.bytesPerFrame), 0u);
            EXPECT_GE(layout->format.channels, 1);
            EXPECT_LE(layout->format.channels, 2);
        }
    }
}

// Files on disk: LoadWave reads the bare name from the current directory.
class WaveLoad : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("wavefile-test-" + std::to_string(::getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // Leaves the folder before deleting it, so the process never stands in a directory that is
        // gone.
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }
    static void Write(const std::string& name, const Bytes& b) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    std::filesystem::path dir_, previous_;
};

TEST_F(WaveLoad, ReadsTheSamplesOfAGoodFile) {
    Write("hit.wav", kGood);
    const auto sound = LoadWave("hit.wav");
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->samples, kSamples);
    EXPECT_EQ(sound->Frames(), 441);
    // 441 frames at 44100 a second last 10 ms.
    EXPECT_EQ(sound->DurationUs(), 10'000);
}

TEST_F(WaveLoad, RefusesWhatIsNotAPlayableFile) {
    Write("garbage.wav", Bytes(5000, 0x5A));
    Write("empty.wav", {});
    Write("cut.wav", Prefix(kGood, kGood.size() / 2));
    std::filesystem::create_directory("folder.wav");
    // Must succeed: without the pipe the name would be refused as a missing file, and the test
    // would show nothing about pipes.
    ASSERT_EQ(::mkfifo("pipe.wav", 0600), 0); // opening it for reading would block
    for (const char* name :
         {"", "missing.wav", "garbage.wav", "empty.wav", "cut.wav", "folder.wav", "pipe.wav"})
        EXPECT_FALSE(LoadWave(name).has_value()) << name;
}

TEST_F(WaveLoad, RefusesAFileOverTheSizeLimit) {
    // A good header in front of sparse space just past the limit.
    Write("huge.wav", kGood);
    // The added space lies past the RIFF size, which is ignored in a file of allowed length, so
    // only the length can cause the refusal.
    std::filesystem::resize_file("huge.wav", kMaxWaveFileBytes + 1);
    EXPECT_FALSE(LoadWave("huge.wav").has_value());
    std::filesystem::resize_file("huge.wav", kMaxWaveFileBytes);
    EXPECT_TRUE(LoadWave("huge.wav").has_value()); // at the limit it is read
}

} // namespace
