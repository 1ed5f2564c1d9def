// Writes the picture harness's seeds into the folder it is given: a bitmap of each kind the
// loader reads, and every damaged bitmap the loader's own tests refuse, all made by the
// tests' bitmap writer, so that fuzzing starts from the files the tests know.
//
//   picture_seeds FOLDER

#include "tests/support/bitmaps/bitmapfile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using Seed = std::pair<const char*, QByteArray>;

// One of each kind: pixel sizes, colour tables, codings and header sizes.
std::vector<Seed> Readable() {
    const QByteArray onePixel("\x00\x80\xff\x00", 4);
    return {
        {"rgb24_1x1", BitmapWith(1, 1, 24, {}, onePixel)},
        {"rgb24_3x2", Bitmap40(3, 2)},
        {"rgb24_top_down", Bitmap40(2, -2)},
        {"card_size", Bitmap40(55, 79)},
        {"mono_8x2", BitmapWith(8, 2, 1, Greys(2), QByteArray("\xAA\0\0\0\x55\0\0\0", 8))},
        {"pal4_3x3", BitmapWith(3, 3, 4, Greys(16), FilledRows(3, 3, 4, 0x1F))},
        {"pal8_diagonal", Bitmap8(4, 4)},
        {"pal8_short_table", BitmapWith(2, 2, 8, Greys(2), QByteArray("\0\1\0\0\1\0\0\0", 8))},
        {"pal8_card_size", BitmapWith(55, 79, 8, Greys(256), FilledRows(55, 79, 8, 3))},
        {"rle8", Bitmap8Rle(4, 4)},
        {"rle8_without_end", Bitmap8Rle(3, 2, false)},
        {"rle8_delta_escape",
         BitmapWith(4, 4, 8, Greys(256), QByteArray("\0\2\3\3\0\3\1\2\3\0\0\1", 12), 1)},
        {"rle4", BitmapWith(4, 2, 4, Greys(16), QByteArray("\4\x12\0\0\4\x34\0\1", 8), 2)},
        {"rgb16_2x2", BitmapWith(2, 2, 16, {}, FilledRows(2, 2, 16, 0x35))},
        {"rgb32_2x1", BitmapWith(2, 1, 32, {}, FilledRows(2, 1, 32, 0x35))},
        {"bitfields16",
         BitmapWith(2, 2, 16, {}, FilledRows(2, 2, 16, 0x35), 3, {0xF800, 0x07E0, 0x001F})},
        {"core_rgb24", Bitmap12(2, 2)},
        {"core_mono", Bitmap12With(8, 1, 1, Greys(2), QByteArray("\xF0\0\0\0", 4))},
        {"core_pal8", Bitmap12With(2, 1, 8, Greys(256), QByteArray("\0\xFF\0\0", 4))},
        // Refused, but close to what is read: a table longer than any, a huge coded picture.
        {"colour_count_over", With32(Bitmap8(2, 2), kColours, 0x10000)},
        {"rle8_huge", BitmapWith(20000, 20000, 8, Greys(256), QByteArray("\0\1", 2), 1)},
        {"empty", QByteArray()},
    };
}

bool Write(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size())
        return true;
    std::fprintf(stderr, "picture_seeds: cannot write %s\n", qPrintable(file.fileName()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "picture_seeds: cannot make %s\n", argv[1]);
        return 1;
    }
    bool ok = true;
    for (const auto& [name, bytes] : Readable())
        ok = Write(folder, QString::fromLatin1(name), bytes) && ok;
    for (const BitmapDamage& damage : BitmapDamages(Bitmap40(5, 3)))
        ok = Write(folder, QStringLiteral("damaged_") + QString::fromLatin1(damage.name),
                   damage.bytes) &&
             ok;
    return ok ? 0 : 1;
}
