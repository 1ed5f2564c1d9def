/*
 * Assembles bitmap files byte by byte in memory, so that a test controls each header field, the
 * row padding and the colour table. Appending helpers build the headers and rows, the pixel makers
 * feed them, and the file header's size and pixel offset are worked out from the finished parts,
 * which therefore have to exist first. Patching helpers then change single fields of a finished
 * file. The damage list at the end uses them to derive broken variants from one good bitmap, each
 * with the mistake it would reveal.
 */
#include "tests/support/bitmaps/bitmapfile.h"

#include <QBuffer>
#include <QImage>

// Red tells the column and green the row, so a swapped, shifted or mirrored picture shows in the
// colours. qRgb keeps eight bits of each, so they stay distinct up to x = 12 (245) and y = 8
// (247); x = 13 wraps to 9.
QRgb Gradient(int x, int y) {
    return qRgb(20 * x + 5, 30 * y + 7, 200);
}

// Low byte first, as bitmap fields are stored; bits above the sixteenth are dropped.
void Put16(QByteArray& b, std::uint32_t v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void Put32(QByteArray& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

// Overwrites bytes that must already be there, so unlike Put16 it leaves the length and the later
// offsets as they are.
void Patch16(QByteArray& b, int at, std::uint32_t v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char((v >> 8) & 0xff);
}

void Patch32(QByteArray& b, int at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

// The array is taken by value, so the patch lands in a copy and the caller's good file can be used
// again.
QByteArray With16(QByteArray b, int at, std::uint32_t v) {
    Patch16(b, at, v);
    return b;
}

QByteArray With32(QByteArray b, int at, std::uint32_t v) {
    Patch32(b, at, v);
    return b;
}

// 14 bytes in all: the letters, the file's size, a reserved zero and the offset of the pixels
// counted from the start of the file.
QByteArray FileHeader(std::uint32_t fileSize, std::uint32_t offBits) {
    QByteArray b("BM");
    Put32(b, fileSize);
    Put32(b, 0);
    Put32(b, offBits);
    return b;
}

// The fields add up to the 40 bytes the first one announces. A negative height is stored in two's
// complement, -2 as 0xfffffffe, which marks rows that run from the top down.
QByteArray InfoHeader(int w, int h, int bits, std::uint32_t compression, std::uint32_t imageSize,
                      std::uint32_t colours) {
    QByteArray b;
    Put32(b, 40);
    Put32(b, std::uint32_t(w));
    Put32(b, std::uint32_t(h));
    Put16(b, 1);
    Put16(b, bits);
    Put32(b, compression);
    Put32(b, imageSize);
    Put32(b, 3780);
    Put32(b, 3780);
    Put32(b, colours);
    Put32(b, 0);
    return b;
}

QByteArray Rows24(int w, int h, const Pixel& pixel, bool topDown) {
    QByteArray rows;
    // Rows are padded to a multiple of four bytes: w = 3 gives 103 / 32 * 4 = 12, nine bytes of
    // colour and three of padding.
    const int stride = (w * 24 + 31) / 32 * 4;
    for (int i = 0; i < h; ++i) {
        // Bitmaps normally store the bottom row first, so the first row written is y = h - 1;
        // pixel still gets y counted from the top.
        const int y = topDown ? i : h - 1 - i;
        for (int x = 0; x < w; ++x) {
            const QRgb c = pixel(x, y);
            rows.append(char(qBlue(c)));
            rows.append(char(qGreen(c)));
            rows.append(char(qRed(c)));
        }
        rows.append(QByteArray(stride - 3 * w, '\0'));
    }
    return rows;
}

QByteArray Bitmap40(int w, int h, const Pixel& pixel) {
    // The sign of h only chooses the row order. Rows24 needs the plain count, while the header
    // below keeps the signed value.
    const int rows = h < 0 ? -h : h;
    const QByteArray data = Rows24(w, rows, pixel, h < 0);
    return FileHeader(54 + data.size(), 54) + InfoHeader(w, h, 24, 0, data.size(), 0) + data;
}

QByteArray Bitmap12(int w, int h, const Pixel& pixel) {
    return Bitmap12With(w, h, 24, {}, Rows24(w, h, pixel));
}

QByteArray Bitmap8(int w, int h) {
    const int stride = (w * 8 + 31) / 32 * 4;
    QByteArray data;
    for (int y = h - 1; y >= 0; --y) {
        // Palette index 1, white, on the diagonal and 0, black, elsewhere. The diagonal starts at
        // the top left, so a flipped picture is noticed.
        for (int x = 0; x < w; ++x)
            data.append(char(x == y ? 1 : 0));
        data.append(QByteArray(stride - w, '\0'));
    }
    return Bitmap8With(w, h, {0x000000, 0xffffff}, data, false);
}

QByteArray Bitmap8Rle(int w, int h, bool endMark) {
    QByteArray data;
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            // Each pixel is a run of its own, a count of 1 followed by its index. Runs need no row
            // padding; a 2 by 2 picture with its end mark takes 6 + 4 + 2 = 12 bytes.
            data.append(char(1));
            data.append(char(x == y ? 1 : 0));
        }
        // The last row written, y = 0, gets no end of line; only the optional end mark, 0 then 1,
        // may follow it.
        if (y > 0) {
            data.append('\0');
            data.append('\0'); // end of line
        }
    }
    if (endMark) {
        data.append('\0');
        data.append(char(1));
    }
    return Bitmap8With(w, h, {0x000000, 0xffffff}, data, true);
}

QByteArray Bitmap8With(int w, int h, const QList<QRgb>& colours, const QByteArray& pixels,
                       bool runLength) {
    return BitmapWith(w, h, 8, colours, pixels, runLength ? 1 : 0);
}

QByteArray BitmapWith(int w, int h, int bits, const QList<QRgb>& colours, const QByteArray& pixels,
                      std::uint32_t compression, const QList<std::uint32_t>& masks) {
    // Masks come straight after the 40-byte header and before the colours. They move the pixel
    // offset, three masks alone making it 54 + 12 = 66, but are not counted in the header's number
    // of colours.
    QByteArray table;
    for (std::uint32_t mask : masks)
        Put32(table, mask);
    // qRgb sets the alpha byte, while the fourth byte of a table entry is reserved and has to be
    // zero.
    for (QRgb c : colours)
        Put32(table, c & 0xffffffu);
    const int off = 54 + int(table.size());
    return FileHeader(off + pixels.size(), off) +
           InfoHeader(w, h, bits, compression, pixels.size(), colours.size()) + table + pixels;
}

QByteArray Bitmap12With(int w, int h, int bits, const QList<QRgb>& colours,
                        const QByteArray& pixels) {
    // Entries beside the 12-byte header have three bytes, without the reserved fourth. Two colours
    // put the pixels at 26 + 6 = 32, where 26 is the 14-byte file header plus this one.
    QByteArray table;
    for (QRgb c : colours) {
        table.append(char(qBlue(c)));
        table.append(char(qGreen(c)));
        table.append(char(qRed(c)));
    }
    const int off = 26 + int(table.size());
    QByteArray b = FileHeader(off + pixels.size(), off);
    Put32(b, 12);
    Put16(b, w);
    Put16(b, h);
    Put16(b, 1);
    Put16(b, bits);
    return b + table + pixels;
}

QByteArray FilledRows(int w, int h, int bits, char fill) {
    // The padding is filled too. The row size is widened before it is multiplied by h, so a tall
    // picture does not overflow an int.
    return QByteArray(qsizetype((w * bits + 31) / 32 * 4) * h, fill);
}

QList<QRgb> Greys(int count) {
    QList<QRgb> greys;
    for (int i = 0; i < count; ++i) {
        // Spreads the greys evenly from black to white, four of them as 0, 85, 170 and 255. A
        // single one is black, which avoids dividing by zero.
        const int v = count > 1 ? 255 * i / (count - 1) : 0;
        greys.append(qRgb(v, v, v));
    }
    return greys;
}

namespace {

std::uint32_t Field32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    // Starts at the highest byte, undoing Put32. Without the cast a byte from 0x80 up could be
    // sign-extended and overwrite the bits already gathered.
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

} // namespace

QByteArray Filled(int w, int h, const QColor& colour, const char* format) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Expects an uncompressed 24-bit file with a 40-byte header, pixels at 54 and a positive height:
// the cuts count from 54, and the height also sizes the PNG entry.
std::vector<BitmapDamage> BitmapDamages(const QByteArray& good) {
    const std::uint32_t width = Field32(good, kWidth);
    const int height = static_cast<int>(Field32(good, kHeight));
    // Changes both sides but leaves the pixels alone, so the header promises a picture the data
    // does not hold.
    const auto sized = [&good](std::uint32_t w, std::uint32_t h) {
        return With32(With32(good, kWidth, w), kHeight, h);
    };
    // clang-format off
    return {
        {"TruncatedPixels", good.left(54 + (good.size() - 54) / 2), "reading past the end of a short file, or showing half a card", true},
        {"LastPixelsMissing", good.left(good.size() - 5), "the last row taken as complete", false},
        {"NoPixels", good.left(54), "headers without pixels taken for an empty picture", false},
        {"CutInsideTheHeader", good.left(30), "reading header fields the file does not have", true},
        {"FileHeaderOnly", good.left(14), "a header size read past the end", false},
        {"OnlyTheLetters", "BM", "a two-byte file taken for a bitmap", true},
        {"OneByte", "B", "the letters compared past the end", false},
        {"LettersBA", "BA" + good.mid(2), "another kind of bitmap file (an array) accepted", false},
        {"LettersInLowerCase", "bm" + good.mid(2), "the letters compared without their case", false},
        {"HeaderSize0", With32(good, kHeaderSize, 0), "a header size of 0 accepted", true},
        {"HeaderSize56", With32(good, kHeaderSize, 56), "a header of a size the loader does not know taken as 40", true},
        {"HeaderSize64", With32(good, kHeaderSize, 64), "a header of a size the loader does not know taken as 40", false},
        {"HeaderSize108", With32(good, kHeaderSize, 108), "a newer header accepted though only 12 or 40 are", false},
        {"HeaderSize124", With32(good, kHeaderSize, 124), "a newer header accepted though only 12 or 40 are", true},
        {"HeaderSizeHuge", With32(good, kHeaderSize, 0xfffffff0u), "a header size that overflows the end of the header", true},
        {"HeaderSize4G", With32(good, kHeaderSize, 0xffffffffu), "a header size that overflows the end of the header", false},
        {"HugeDimensions", sized(0x7fffffff, 0x7fffffff), "memory for 2^62 pixels asked for before the data is checked", true},
        {"WidthAlmost2G", With32(good, kWidth, 0x7fffffff), "a row's size that overflows", false},
        {"OneMillionPixelsWide", sized(1 << 20, 1), "a row far wider than the file", true},
        {"SixteenThousandAndOneWide", sized(16385, 1), "a side over 16384 pixels accepted", false},
        {"HundredThousandSquare", sized(100000, 100000), "a picture over 16 million pixels accepted", false},
        {"SixteenThousandSquare", sized(16384, 16384), "a 768 MB picture allocated for a small file", true},
        {"NegativeWidth", With32(good, kWidth, 0u - width), "a negative width taken as a huge one, or as the width", true},
        {"ZeroWidth", With32(good, kWidth, 0), "a picture without columns accepted", false},
        {"ZeroHeight", With32(good, kHeight, 0), "a picture without rows accepted", true},
        {"HeightMinus2To31", With32(good, kHeight, 0x80000000u), "negating the smallest height overflows", false},
        {"PlanesZero", With16(good, kPlanes, 0), "a plane count other than 1 accepted", false},
        {"SevenBits", With16(good, kBits, 7), "a pixel size no bitmap has accepted", false},
        {"ZeroBits", With16(good, kBits, 0), "a pixel size of 0 accepted", false},
        {"RunLength8With24Bits", With32(good, kCompression, 1), "run-length coding taken for pixels of any size", false},
        {"BitFieldsWith24Bits", With32(good, kCompression, 3), "bit fields taken for pixels of any size", false},
        {"JpegInside", With32(good, kCompression, 4), "a compressed picture handed to another decoder", false},
        {"UnknownCompression", With32(good, kCompression, 99), "an unknown compression read as none", false},
        {"PixelsBeyondTheEnd", With32(good, kOffBits, 0x7fffff00), "a pixel offset past the end of the file", true},
        {"PixelsPastTheEnd", With32(good, kOffBits, 100000), "a pixel offset past the end of the file", false},
        {"NotABitmapAtAll", "GIF89a this is no bitmap\n", "the picture's kind guessed from its contents", true},
        {"Text", "hello, this is not a picture at all", "text taken for a picture", false},
        {"PngUnderABitmapName", Filled(static_cast<int>(width), height, Qt::white, "PNG"), "the picture's kind guessed from its contents", true},
    };
    // clang-format on
}
