#pragma once
// Bitmap files written byte by byte, so that a test says exactly which header, sizes and
// pixels a file holds, and the damages done to one that the picture loader must refuse.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <cstdint>
#include <functional>
#include <vector>

using Pixel = std::function<QRgb(int x, int y)>;

// A picture whose every pixel differs from its neighbours.
QRgb Gradient(int x, int y);

// Little-endian fields, appended or written over.
void Put16(QByteArray& b, std::uint32_t v);
void Put32(QByteArray& b, std::uint32_t v);
void Patch16(QByteArray& b, int at, std::uint32_t v);
void Patch32(QByteArray& b, int at, std::uint32_t v);
// The bytes with one field written over.
QByteArray With16(QByteArray b, int at, std::uint32_t v);
QByteArray With32(QByteArray b, int at, std::uint32_t v);

// Offsets of the fields in a bitmap with the 40-byte header.
enum BitmapField {
    kOffBits = 10,
    kHeaderSize = 14,
    kWidth = 18,
    kHeight = 22,
    kPlanes = 26,
    kBits = 28,
    kCompression = 30,
    kColours = 46
};

// The 14-byte file header.
QByteArray FileHeader(std::uint32_t fileSize, std::uint32_t offBits);
// The 40-byte header.
QByteArray InfoHeader(int w, int h, int bits, std::uint32_t compression, std::uint32_t imageSize,
                      std::uint32_t colours);
// 24-bit rows, each padded to four bytes, bottom-up unless topDown.
QByteArray Rows24(int w, int h, const Pixel& pixel, bool topDown = false);

// A 24-bit bitmap with the 40-byte header; a negative height stores the rows top-down.
QByteArray Bitmap40(int w, int h, const Pixel& pixel = Gradient);
// A 24-bit bitmap with the 12-byte header of the oldest bitmaps.
QByteArray Bitmap12(int w, int h, const Pixel& pixel = Gradient);
// A two-colour 8-bit bitmap: black, with white where x == y.
QByteArray Bitmap8(int w, int h);
// The same picture run-length coded (8 bits), with or without its end-of-bitmap mark.
QByteArray Bitmap8Rle(int w, int h, bool endMark = true);
// An 8-bit bitmap with the given colour table and pixel bytes (rows bottom-up, padded
// already), run-length coded or not; the table's length is written as its colour count.
QByteArray Bitmap8With(int w, int h, const QList<QRgb>& colours, const QByteArray& pixels,
                       bool runLength);
// A bitmap of any pixel size with the 40-byte header: the colour table (its length written
// as the colour count), the bit-field masks if any, then the pixel bytes as given.
QByteArray BitmapWith(int w, int h, int bits, const QList<QRgb>& colours, const QByteArray& pixels,
                      std::uint32_t compression = 0, const QList<std::uint32_t>& masks = {});
// A bitmap of any pixel size with the 12-byte header, whose colour table has three bytes
// an entry.
QByteArray Bitmap12With(int w, int h, int bits, const QList<QRgb>& colours,
                        const QByteArray& pixels);
// Rows of the given pixel size with every byte `fill`, each padded to four bytes.
QByteArray FilledRows(int w, int h, int bits, char fill);
// A colour table of `count` greys from black to white.
QList<QRgb> Greys(int count);

// A picture of one colour in a file format Qt writes ("BMP", "PNG").
QByteArray Filled(int w, int h, const QColor& colour, const char* format);

struct BitmapDamage {
    const char* name; // as a test's name: letters and digits
    QByteArray bytes;
    const char* catches; // the fault the damage would catch
    bool atTheTable;     // also played at each place the table loads a picture
};

// What the loader must refuse as "not a bitmap of the accepted kind": the bitmap `good` (a
// 24-bit one with the 40-byte header, as Bitmap40 makes it) damaged one way each, and a few
// files that are no bitmap at all.
std::vector<BitmapDamage> BitmapDamages(const QByteArray& good);
