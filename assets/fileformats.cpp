/*
 * Builds bitmap, wave and icon files in memory and writes finished byte arrays to disk. The Put
 * helpers append numbers low byte first whatever the host's byte order, and the bitmap and both
 * kinds of icon image share one info header writer. An icon is made in two passes: the image
 * bodies are encoded first, because the directory in front of them must state their sizes and
 * offsets. The encoders only return bytes; WriteFileBytes alone touches the disk.
 */
#include "assets/fileformats.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <limits>
#include <stdexcept>

namespace {

void Put16(QByteArray& out, uint16_t v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void Put32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// Appends exactly 40 bytes, the size it declares in its first field. Callers put the palette, if
// there is one, or the pixels straight after it.
void PutInfoHeader(QByteArray& out, int width, int height, int bitCount, uint32_t imageSize,
                   uint32_t coloursUsed, uint32_t pixelsPerMetre) {
    Put32(out, 40); // biSize
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height)); // positive: rows stored bottom-up
    Put16(out, 1);                // biPlanes
    Put16(out, uint16_t(bitCount));
    Put32(out, 0); // BI_RGB
    Put32(out, imageSize);
    Put32(out, pixelsPerMetre);
    Put32(out, pixelsPerMetre);
    Put32(out, coloursUsed);
    Put32(out, 0); // biClrImportant
}

// Takes bits, not bytes, and rounds up to whole 32-bit groups. A 55-pixel row at 24 bits is 1320
// bits, so 42 groups or 168 bytes: 165 of pixels and 3 of padding.
int PaddedRow(int bits) {
    return ((bits + 31) / 32) * 4;
}

int NearestIndex(const Palette16& palette, QRgb c) {
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < 16; ++i) {
        const long dr = qRed(c) - qRed(palette[i]);
        const long dg = qGreen(c) - qGreen(palette[i]);
        const long db = qBlue(c) - qBlue(palette[i]);
        // Weighted towards green, as the eye is.
        const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        // The strict comparison lets the lower index win a tie: grey 160 is equally far from 192
        // (index 7) and 128 (index 8), and becomes 192.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

QByteArray EncodeBmp24(const QImage& source) {
    // After this conversion each scan line is an array of QRgb, which the cast in the loop relies
    // on.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    const int row = PaddedRow(w * 24);
    const uint32_t imageSize = uint32_t(row * h);
    QByteArray out;
    out.reserve(54 + int(imageSize));
    out.append("BM");
    // 54 is the 14-byte file header plus the 40-byte info header; with no palette, the pixels
    // start right there.
    Put32(out, 54 + imageSize); // bfSize
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, 54);                                   // bfOffBits
    PutInfoHeader(out, w, h, 24, imageSize, 0, 3780); // 96 dots per inch
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        for (int pad = w * 3; pad < row; ++pad)
            out.append('\0');
    }
    return out;
}

QByteArray EncodeWave16(const std::vector<int16_t>& samples, int sampleRate) {
    const uint32_t dataSize = uint32_t(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + int(dataSize));
    out.append("RIFF");
    // Counts everything after this field: the 44 header bytes less the 8 of the tag and the size
    // itself, plus the samples.
    Put32(out, 36 + dataSize);
    out.append("WAVE");
    out.append("fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, uint32_t(sampleRate));
    Put32(out, uint32_t(sampleRate * 2)); // bytes per second
    Put16(out, 2);                        // block align
    Put16(out, 16);                       // bits per sample
    out.append("data");
    Put32(out, dataSize);
    for (int16_t s : samples)
        Put16(out, uint16_t(s));
    return out;
}

const Palette16& WindowsPalette16() {
    // The order matters: a colour's position is the index stored in icon pixels. Black must stay
    // at 0, the index given to transparent pixels.
    static const Palette16 palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

namespace {

// Lays out header, palette, colour rows and mask rows, in that order. At 32 pixels a colour row
// takes 16 bytes and a mask row 4, so the image size is 640.
QByteArray IconBody4Bit(const QImage& source) {
    const Palette16& palette = WindowsPalette16();
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    const int xorRow = PaddedRow(w * 4);
    const int andRow = PaddedRow(w);
    const uint32_t imageSize = uint32_t((xorRow + andRow) * h);
    QByteArray body;
    // The height counts the colour image and the mask together.
    PutInfoHeader(body, w, 2 * h, 4, imageSize, 16, 0);
    for (QRgb c : palette) {
        body.append(char(qBlue(c)));
        body.append(char(qGreen(c)));
        body.append(char(qRed(c)));
        body.append('\0');
    }
    // Both arrays start at zero because the loop only ORs bits in; row padding and opaque mask
    // bits are simply left as they are.
    QByteArray colours(qsizetype{xorRow} * h, '\0');
    QByteArray mask(qsizetype{andRow} * h, '\0');
    for (int y = 0; y < h; ++y) {
        const int stored = h - 1 - y; // bottom-up
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const bool transparent = qAlpha(line[x]) < 128;
            const int index = transparent ? 0 : NearestIndex(palette, line[x]);
            // Two pixels share a byte, the left one in the high half: x = 5 goes to the low half
            // of byte 2.
            char& pair = colours[stored * xorRow + x / 2];
            pair = char(pair | (x % 2 == 0 ? index << 4 : index));
            if (transparent) {
                char& bits = mask[stored * andRow + x / 8];
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1. A set bit
                // with colour 0 lets the background show through.
                bits = char(bits | (0x80 >> (x % 8)));
            }
        }
    }
    body.append(colours);
    body.append(mask);
    return body;
}

// 32 bits with alpha, bottom-up, and the mask older readers use; 256 pixels as a PNG, as
// Windows keeps its large icons.
QByteArray IconBodyTrueColour(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width();
    const int h = image.height();
    // Testing the width is enough, since EncodeIcon has already refused images that are not
    // square. The PNG is the whole body, with no info header or mask.
    if (w == 256) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw std::runtime_error("cannot encode the icon's PNG image");
        return png;
    }
    const int andRow = PaddedRow(w);
    QByteArray body;
    PutInfoHeader(body, w, 2 * h, 32, uint32_t((w * 4 + andRow) * h), 0, 0);
    QByteArray mask(qsizetype{andRow} * h, '\0');
    for (int y = h - 1; y >= 0; --y) {
        // Colour bytes are appended in stored order and need no padding at four bytes a pixel;
        // only the mask, addressed by position, needs the stored row number.
        const int stored = h - 1 - y;
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            body.append(char(qBlue(line[x])));
            body.append(char(qGreen(line[x])));
            body.append(char(qRed(line[x])));
            body.append(char(qAlpha(line[x])));
            if (qAlpha(line[x]) < 128) {
                char& bits = mask[stored * andRow + x / 8];
                bits = char(bits | (0x80 >> (x % 8)));
            }
        }
    }
    body.append(mask);
    return body;
}

} // namespace

QByteArray EncodeIcon(const std::vector<QImage>& fourBit, const std::vector<QImage>& trueColour) {
    struct Entry {
        int size;
        int bits;
        QByteArray body;
    };
    std::vector<Entry> entries;
    const auto checkSize = [](const QImage& image) {
        // The lower limit also turns away null images, whose width is 0.
        if (image.width() != image.height() || image.width() < 1 || image.width() > 256)
            throw std::invalid_argument("icon images must be square, 1 to 256 pixels");
    };
    for (const QImage& image : fourBit) {
        checkSize(image);
        entries.push_back({image.width(), 4, IconBody4Bit(image)});
    }
    for (const QImage& image : trueColour) {
        checkSize(image);
        entries.push_back({image.width(), 32, IconBodyTrueColour(image)});
    }

    QByteArray out;
    Put16(out, 0);
    Put16(out, 1); // icon
    Put16(out, uint16_t(entries.size()));
    // Bodies begin after the 6-byte header and one 16-byte entry per image: with three images the
    // first lies at 54.
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const Entry& entry : entries) {
        // The size field is one byte, so 256 does not fit and is written as 0, which the format
        // reads as 256.
        out.append(char(entry.size == 256 ? 0 : entry.size));
        out.append(char(entry.size == 256 ? 0 : entry.size));
        out.append(char(entry.bits == 4 ? 16 : 0)); // colours in the palette
        out.append('\0');
        Put16(out, 1); // planes
        Put16(out, uint16_t(entry.bits));
        Put32(out, uint32_t(entry.body.size()));
        Put32(out, offset);
        offset += uint32_t(entry.body.size());
    }
    // Must follow the same order as the directory loop, which added up the offsets entry by entry.
    for (const Entry& entry : entries)
        out.append(entry.body);
    return out;
}

void WriteFileBytes(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    // QSaveFile writes to a temporary file that replaces the target only on commit. If any step
    // fails, the exception leaves before that and an existing file keeps its old contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error("cannot write " + path.toStdString());
}
