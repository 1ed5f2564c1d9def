#pragma once
// Writers for the file formats the game reads: Windows bitmaps, PCM wave sounds and
// palette icons. Everything is written byte by byte with explicit headers, so the files do
// not depend on which image plugins happen to be installed.

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

// A 24-bit bottom-up Windows bitmap with a 40-byte BITMAPINFOHEADER; rows padded to four
// bytes. Alpha is ignored.
QByteArray EncodeBmp24(const QImage& source);

// A 16-bit PCM mono wave file. Samples are clamped to the 16-bit range.
QByteArray EncodeWave16(const std::vector<int16_t>& samples, int sampleRate);

// The sixteen colours of the classic Windows icon palette.
using Palette16 = std::array<QRgb, 16>;
const Palette16& WindowsPalette16();

// A Windows icon file: first the 4-bit (16-colour) images, in their order, then the true-colour
// ones. In a 16-colour image pixels with alpha below one half become transparent through the
// icon's mask and the others take the nearest palette colour; a true-colour image keeps its
// alpha (32 bits a pixel, or a PNG at 256 pixels, as Windows stores its large icons). Each
// image must be square, at most 256 pixels.
QByteArray EncodeIcon(const std::vector<QImage>& fourBit, const std::vector<QImage>& trueColour);

// Writes the bytes to the file, replacing it. Throws std::runtime_error on failure.
void WriteFileBytes(const QString& path, const QByteArray& bytes);
