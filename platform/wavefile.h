#pragma once
// Reading RIFF/WAVE files: the header parser the sound player relies on, kept apart so it can
// be tested and fuzzed on its own. Plain C++, no platform code.
//
// Accepted: uncompressed PCM of 8 (unsigned), 16, 24 or 32 bits (signed, little-endian) and
// 32-bit IEEE float, also when the format chunk is WAVE_FORMAT_EXTENSIBLE; 1 or 2 channels;
// 1,000 to 384,000 frames a second. Anything else, anything malformed or truncated, and
// any file over kMaxWaveFileBytes is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class WaveSampleFormat { U8, S16LE, S24LE, S32LE, Float32LE };

struct WaveFormat {
    WaveSampleFormat sampleFormat = WaveSampleFormat::S16LE;
    int channels = 0;
    int sampleRate = 0;
    int bytesPerFrame = 0;
};

// Where the sound lies in the file: the format and the sample bytes (whole frames only).
struct WaveLayout {
    WaveFormat format;
    std::size_t dataOffset = 0;
    std::size_t dataBytes = 0;
};

// The largest file the player reads (a few minutes of CD-quality sound).
inline constexpr std::size_t kMaxWaveFileBytes = std::size_t{32} * 1024 * 1024;

// Parses a whole file held in memory. nullopt when it is not a playable wave; a wave with no
// sample data at all counts as not playable.
std::optional<WaveLayout> ParseWave(const std::uint8_t* bytes, std::size_t size);

// A wave read into memory: its format and its sample bytes.
struct WaveSound {
    WaveFormat format;
    std::vector<std::uint8_t> samples;

    std::int64_t Frames() const {
        return format.bytesPerFrame ? std::int64_t(samples.size()) / format.bytesPerFrame : 0;
    }
    // How long it plays, in microseconds.
    std::int64_t DurationUs() const {
        return format.sampleRate ? Frames() * 1'000'000 / format.sampleRate : 0;
    }
};

// Reads and parses a wave file (a bare name is looked up in the current directory). nullopt
// when the file is missing, unreadable, too large or not a playable wave.
std::optional<WaveSound> LoadWave(const std::string& fileName);
