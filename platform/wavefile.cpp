#include "platform/wavefile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

std::uint16_t Le16(const std::uint8_t* p) {
    return std::uint16_t(p[0] | p[1] << 8);
}

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

bool IsId(const std::uint8_t* p, const char (&id)[5]) {
    return std::memcmp(p, id, 4) == 0;
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the KSDATAFORMAT_SUBTYPE_PCM and _IEEE_FLOAT GUIDs, after their first
// four bytes (which hold the plain format tag).
constexpr std::uint8_t kSubtypeTail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                           0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The "fmt " chunk body, size bytes at p.
std::optional<WaveFormat> ParseFormat(const std::uint8_t* p, std::uint32_t size) {
    if (size < 16)
        return std::nullopt;
    std::uint32_t tag = Le16(p);
    const int channels = Le16(p + 2);
    const std::uint32_t rate = Le32(p + 4);
    const int blockAlign = Le16(p + 12);
    const int bits = Le16(p + 14);
    if (tag == kFormatExtensible) {
        if (size < 40 || Le16(p + 16) < 22)
            return std::nullopt;
        const int validBits = Le16(p + 18);
        if (validBits > bits || std::memcmp(p + 28, kSubtypeTail, sizeof kSubtypeTail) != 0)
            return std::nullopt;
        tag = Le32(p + 24);
    }

    WaveFormat f;
    if (tag == kFormatPcm && bits == 8)
        f.sampleFormat = WaveSampleFormat::U8;
    else if (tag == kFormatPcm && bits == 16)
        f.sampleFormat = WaveSampleFormat::S16LE;
    else if (tag == kFormatPcm && bits == 24)
        f.sampleFormat = WaveSampleFormat::S24LE;
    else if (tag == kFormatPcm && bits == 32)
        f.sampleFormat = WaveSampleFormat::S32LE;
    else if (tag == kFormatFloat && bits == 32)
        f.sampleFormat = WaveSampleFormat::Float32LE;
    else
        return std::nullopt;
    if (channels < 1 || channels > 2 || rate < 1000 || rate > 384000)
        return std::nullopt;
    if (blockAlign != channels * bits / 8)
        return std::nullopt;
    f.channels = channels;
    f.sampleRate = int(rate);
    f.bytesPerFrame = blockAlign;
    return f;
}

} // namespace

std::optional<WaveLayout> ParseWave(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < 12 || size > kMaxWaveFileBytes)
        return std::nullopt;
    if (!IsId(bytes, "RIFF") || !IsId(bytes + 8, "WAVE"))
        return std::nullopt;
    // The RIFF size counts from byte 8; a file shorter than it claims has been cut off.
    const std::uint32_t riffSize = Le32(bytes + 4);
    if (riffSize < 4 || riffSize > size - 8)
        return std::nullopt;
    const std::size_t end = 8 + std::size_t(riffSize);

    std::optional<WaveFormat> format;
    bool haveData = false;
    std::size_t dataOffset = 0, dataBytes = 0;
    std::size_t pos = 12;
    while ((!format || !haveData) && end - pos >= 8) {
        const std::uint8_t* header = bytes + pos;
        const std::uint32_t chunkSize = Le32(header + 4);
        const std::size_t body = pos + 8;
        if (chunkSize > end - body)
            return std::nullopt; // runs past the end: truncated or corrupt
        if (IsId(header, "fmt ")) {
            if (format)
                return std::nullopt; // two format chunks: which one is meant?
            format = ParseFormat(bytes + body, chunkSize);
            if (!format)
                return std::nullopt;
        } else if (IsId(header, "data") && !haveData) {
            haveData = true;
            dataOffset = body;
            dataBytes = chunkSize;
        }
        // Chunks are padded to an even length; a missing pad byte at the very end is harmless.
        const std::size_t next = body + chunkSize + (chunkSize & 1u);
        if (next >= end)
            break;
        pos = next;
    }
    if (!format || !haveData)
        return std::nullopt;
    dataBytes -= dataBytes % std::size_t(format->bytesPerFrame);
    if (dataBytes == 0)
        return std::nullopt;
    return WaveLayout{*format, dataOffset, dataBytes};
}

std::optional<WaveSound> LoadWave(const std::string& fileName) {
    // Only a regular file of a sane size is opened: a directory or a pipe could not be read
    // in one go (a pipe might even block).
    std::error_code ec;
    const std::filesystem::path path(fileName);
    if (fileName.empty() || !std::filesystem::is_regular_file(path, ec))
        return std::nullopt;
    const auto fileSize = std::filesystem::file_size(path, ec);
    if (ec || fileSize > kMaxWaveFileBytes)
        return std::nullopt;

    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileSize));
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    const auto layout = ParseWave(bytes.data(), got);
    if (!layout)
        return std::nullopt;
    WaveSound sound;
    sound.format = layout->format;
    sound.samples.assign(bytes.begin() + std::ptrdiff_t(layout->dataOffset),
                         bytes.begin() + std::ptrdiff_t(layout->dataOffset + layout->dataBytes));
    return sound;
}
