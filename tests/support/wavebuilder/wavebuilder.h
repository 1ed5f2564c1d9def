#pragma once
// Builds wave files byte by byte for the tests: well-formed tones and deliberately broken
// headers alike.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace wavebuilder {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

inline void PutId(Bytes& b, const char* id) {
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(id[i]));
}

// One chunk: id, size (the body's unless given), body, pad byte when the body is odd.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t sizeField = -1) {
    Bytes b;
    PutId(b, id);
    Put32(b, sizeField < 0 ? std::uint32_t(body.size()) : std::uint32_t(sizeField));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2)
        b.push_back(0);
    return b;
}

struct Format {
    std::uint16_t tag = 1; // 1 PCM, 3 IEEE float, 0xFFFE extensible
    std::uint16_t channels = 1;
    std::uint32_t rate = 44100;
    std::uint16_t bits = 16;
    std::int32_t blockAlign = -1; // the right value unless given
    std::uint32_t subformat = 1;  // for the extensible form
};

inline std::uint16_t BlockAlign(const Format& f) {
    return f.blockAlign >= 0 ? std::uint16_t(f.blockAlign) : std::uint16_t(f.channels * f.bits / 8);
}

// The body of a "fmt " chunk: 16 bytes, or 40 in the extensible form.
inline Bytes FmtBody(const Format& f) {
    Bytes b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.rate * BlockAlign(f));
    Put16(b, BlockAlign(f));
    Put16(b, f.bits);
    if (f.tag == 0xFFFE) {
        Put16(b, 22);          // size of the extension
        Put16(b, f.bits);      // valid bits
        Put32(b, 0x3);         // front left and right
        Put32(b, f.subformat); // the GUID: tag, then the fixed tail
        const std::uint8_t tail[12] = {0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
                                       0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 12);
    }
    return b;
}

// "RIFF", size, "WAVE" and the chunks; the RIFF size is the true one unless given.
inline Bytes Riff(const std::vector<Bytes>& chunks, std::int64_t sizeField = -1) {
    Bytes body;
    for (const Bytes& c : chunks)
        body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    PutId(b, "RIFF");
    Put32(b, sizeField < 0 ? std::uint32_t(body.size() + 4) : std::uint32_t(sizeField));
    PutId(b, "WAVE");
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// A sine tone of the given length at half of full scale, in 16-bit PCM.
inline Bytes ToneSamples(int ms, double hz = 440, std::uint32_t rate = 44100, int channels = 1) {
    Bytes b;
    const long frames = long(rate) * ms / 1000;
    for (long i = 0; i < frames; ++i) {
        const auto v =
            std::int16_t(std::lround(16384 * std::sin(2 * M_PI * hz * double(i) / rate)));
        for (int c = 0; c < channels; ++c)
            Put16(b, std::uint16_t(v));
    }
    return b;
}

inline Bytes ToneWave(int ms, double hz = 440, std::uint32_t rate = 44100, int channels = 1) {
    Format f;
    f.rate = rate;
    f.channels = std::uint16_t(channels);
    return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", ToneSamples(ms, hz, rate, channels))});
}

inline std::string AsString(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

} // namespace wavebuilder
