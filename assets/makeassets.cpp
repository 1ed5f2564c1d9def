// Draws the game's card pictures, synthesises its sounds and renders its icon into one
// folder. Run by the build; needs no display.
//
//   makeassets <folder>                 everything the game and its installation use
//   makeassets --sheet <file.png> [N]   all 54 pictures side by side on the table, N times
//                                       enlarged, for looking at them

#include "assets/cardart.h"
#include "assets/fileformats.h"
#include "assets/iconart.h"
#include "assets/sounds.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QString>
#include <cstdio>
#include <exception>
#include <vector>

namespace {

// The picture's file name at a scale: "A01.bmp", and "A01@2x.bmp" for its high-density
// variant, as Qt names them.
QString PictureName(const QString& base, int scale) {
    return scale == 1 ? base + QStringLiteral(".bmp")
                      : QStringLiteral("%1@%2x.bmp").arg(base).arg(scale);
}

QString CardName(Suit suit, int rank, int scale) {
    return PictureName(
        QStringLiteral("%1%2").arg(QChar(kSuitLetters[int(suit)])).arg(rank, 2, 10, QChar('0')),
        scale);
}

constexpr int kPictureScales[] = {1, 2, 3};

constexpr Suit kSuits[] = {Suit::Spades, Suit::Hearts, Suit::Diamonds, Suit::Clubs};
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

void WriteAll(const QString& folder) {
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("icons")))
        throw std::runtime_error("cannot create " + folder.toStdString());

    for (int scale : kPictureScales) {
        for (Suit suit : kSuits)
            for (int rank = 1; rank <= 13; ++rank)
                WriteFileBytes(dir.filePath(CardName(suit, rank, scale)),
                               EncodeBmp24(CardFace(suit, rank, scale)));
        WriteFileBytes(dir.filePath(PictureName(QStringLiteral("closed"), scale)),
                       EncodeBmp24(CardBack(scale)));
        WriteFileBytes(dir.filePath(PictureName(QStringLiteral("no"), scale)),
                       EncodeBmp24(EmptyPlace(scale)));
    }

    WriteFileBytes(dir.filePath(QStringLiteral("hit.wav")),
                   EncodeWave16(SynthesiseHit(), kSampleRate));
    WriteFileBytes(dir.filePath(QStringLiteral("win.wav")),
                   EncodeWave16(SynthesiseWin(), kSampleRate));
    WriteFileBytes(dir.filePath(QStringLiteral("lose.wav")),
                   EncodeWave16(SynthesiseLose(), kSampleRate));

    const QDir icons(dir.filePath(QStringLiteral("icons")));
    WriteFileBytes(
        icons.filePath(QStringLiteral("blackjack.ico")),
        EncodeIcon({IconImage(32, false), IconImage(16, false)}, {IconImage(48), IconImage(256)}));
    for (int size : kIconSizes) {
        const QString name = icons.filePath(QStringLiteral("blackjack-%1.png").arg(size));
        QImage image = IconImage(size);
        // No time stamp or other varying chunk: the same design writes the same bytes.
        if (!image.save(name, "PNG"))
            throw std::runtime_error("cannot write " + name.toStdString());
    }
    WriteFileBytes(icons.filePath(QStringLiteral("blackjack.svg")), IconSvg());
}

void WriteSheet(const QString& file, int scale) {
    std::vector<QImage> pictures;
    for (Suit suit : kSuits)
        for (int rank = 1; rank <= 13; ++rank)
            pictures.push_back(CardFace(suit, rank));
    pictures.push_back(EmptyPlace());
    pictures.push_back(CardBack());

    const int columns = 13;
    const int gap = 6;
    const int rows = int((pictures.size() + columns - 1) / columns);
    QImage sheet(gap + columns * (kCardWidth + gap), gap + rows * (kCardHeight + gap),
                 QImage::Format_RGB32);
    sheet.fill(kTableGreen);
    QPainter p(&sheet);
    for (size_t i = 0; i < pictures.size(); ++i) {
        const int x = gap + int(i % columns) * (kCardWidth + gap);
        const int y = gap + int(i / columns) * (kCardHeight + gap);
        p.drawImage(x, y, pictures[i]);
    }
    p.end();
    if (scale > 1)
        sheet = sheet.scaled(sheet.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!sheet.save(file, "PNG"))
        throw std::runtime_error("cannot write " + file.toStdString());
}

} // namespace

int main(int argc, char** argv) {
    try {
        if (argc >= 3 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--sheet")) {
            WriteSheet(QString::fromLocal8Bit(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 1);
            return 0;
        }
        if (argc != 2) {
            std::fprintf(stderr, "usage: makeassets <folder> | --sheet <file.png> [scale]\n");
            return 2;
        }
        WriteAll(QString::fromLocal8Bit(argv[1]));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "makeassets: %s\n", e.what());
        return 1;
    }
}
