// Fuzzes the wave-file reader: ParseWave on the bytes in memory, and LoadWave on the same
// bytes written to a file. Neither may read outside the file, and what they accept must be
// a layout the sound player can trust: a supported format, whole frames inside the file.

#include "platform/wavefile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "wave fuzz: %s\n", what);
    std::abort();
}

std::string g_wavePath;
volatile unsigned g_sampleSum;

int BitsOf(WaveSampleFormat f) {
    switch (f) {
    case WaveSampleFormat::U8:
        return 8;
    case WaveSampleFormat::S16LE:
        return 16;
    case WaveSampleFormat::S24LE:
        return 24;
    case WaveSampleFormat::S32LE:
    case WaveSampleFormat::Float32LE:
        return 32;
    }
    Fail("unknown sample format");
}

void CheckFormat(const WaveFormat& f) {
    if (f.channels < 1 || f.channels > 2)
        Fail("channel count outside 1 to 2");
    if (f.sampleRate < 1000 || f.sampleRate > 384000)
        Fail("frame rate outside 1,000 to 384,000");
    if (f.bytesPerFrame != f.channels * BitsOf(f.sampleFormat) / 8)
        Fail("frame size does not match channels and sample size");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/bj-fuzz-wave-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir)
        Fail("cannot make a temporary folder");
    g_wavePath = std::string(dir) + "/x.wav";
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(std::filesystem::path(g_wavePath).parent_path(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto layout = ParseWave(data, size);
    if (layout) {
        CheckFormat(layout->format);
        if (layout->dataBytes == 0)
            Fail("accepted a wave without samples");
        if (layout->dataOffset > size || layout->dataBytes > size - layout->dataOffset)
            Fail("sample data lies outside the file");
        if (layout->dataBytes % std::size_t(layout->format.bytesPerFrame) != 0)
            Fail("sample data is not whole frames");
        // Touch every sample byte, so that a range past the buffer shows at once.
        unsigned sum = 0;
        for (std::size_t i = 0; i < layout->dataBytes; ++i)
            sum += data[layout->dataOffset + i];
        g_sampleSum = sum;
    }

    std::FILE* file = std::fopen(g_wavePath.c_str(), "wb");
    if (!file)
        Fail("cannot write the wave file");
    if (size && std::fwrite(data, 1, size, file) != size)
        Fail("cannot write the wave file");
    std::fclose(file);

    const auto sound = LoadWave(g_wavePath);
    if (sound.has_value() != layout.has_value())
        Fail("LoadWave and ParseWave disagree on the same bytes");
    if (sound) {
        CheckFormat(sound->format);
        const WaveFormat& a = sound->format;
        const WaveFormat& b = layout->format;
        if (a.sampleFormat != b.sampleFormat || a.channels != b.channels ||
            a.sampleRate != b.sampleRate || a.bytesPerFrame != b.bytesPerFrame)
            Fail("LoadWave reads another format than ParseWave");
        if (sound->samples.size() != layout->dataBytes ||
            std::memcmp(sound->samples.data(), data + layout->dataOffset, layout->dataBytes) != 0)
            Fail("LoadWave's samples are not the bytes ParseWave points at");
        if (sound->Frames() <= 0 || sound->DurationUs() < 0)
            Fail("a loaded wave has no frames or a negative length");
    }
    return 0;
}
