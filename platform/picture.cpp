#include "platform/picture.h"

#include "platform/files.h"
#include "rtl/rtl.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using rtl::Exception;
using rtl::Format;

namespace {

constexpr const char* kCannotOpen = QT_TRANSLATE_NOOP("TPicture", "ﾌｧｲﾙ %s は開けません");
constexpr const char* kUnknownFormat =
    QT_TRANSLATE_NOOP("TPicture", "拡張子 .%s の画像形式は処理できません");
constexpr const char* kInvalidBitmap = QT_TRANSLATE_NOOP("TPicture", "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です");

// Limits far above any card picture, so that a damaged or hostile header is refused before
// anything is allocated for it.
constexpr std::int64_t kMaxSide = 16384;
constexpr std::int64_t kMaxPixels = std::int64_t(16) << 20;
// Files read whole (icons, run-length coded bitmaps) are refused beyond this size.
constexpr qint64 kMaxWholeFile = qint64(64) << 20;

[[noreturn]] void ThrowInvalidBitmap() {
    throw Exception(rtl::Translated("TPicture", kInvalidBitmap));
}

// The parts of a bitmap's headers that decide how much data must follow.
struct BitmapLayout {
    std::int64_t dataStart = 0;
    std::int64_t rowBytes = 0;
    std::int64_t rows = 0;
    std::int64_t width = 0;
    std::uint32_t compression = 0;
};

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The file header (14 bytes), the bitmap header (12 or 40 bytes), 256 palette entries of
// 4 bytes and 3 colour masks.
constexpr qint64 kHeadBytes = 14 + 40 + 256 * 4 + 12;

std::uint32_t U16(const QByteArray& b, qsizetype at) {
    return std::uint8_t(b[at]) | std::uint32_t(std::uint8_t(b[at + 1])) << 8;
}

std::uint32_t U32(const QByteArray& b, qsizetype at) {
    return U16(b, at) | U16(b, at + 2) << 16;
}

// Checks the headers at the start of a bitmap file of fileSize bytes.
BitmapLayout CheckBitmapHeaders(const QByteArray& head, std::int64_t fileSize) {
    if (head.size() < 18 || head[0] != 'B' || head[1] != 'M')
        ThrowInvalidBitmap();
    const std::uint32_t offBits = U32(head, 10);
    const std::uint32_t headerSize = U32(head, 14);
    if (headerSize != 12 && headerSize != 40)
        ThrowInvalidBitmap();
    const std::int64_t headerEnd = 14 + std::int64_t(headerSize);
    if (head.size() < headerEnd)
        ThrowInvalidBitmap();

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t coloursUsed = 0;
    std::int64_t paletteEntry = 0;
    if (headerSize == 12) {
        width = U16(head, 18);
        height = U16(head, 20);
        planes = U16(head, 22);
        bits = U16(head, 24);
        paletteEntry = 3;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
            ThrowInvalidBitmap();
    } else {
        width = std::int32_t(U32(head, 18));
        height = std::int32_t(U32(head, 22)); // negative: rows stored top-down
        planes = U16(head, 26);
        bits = U16(head, 28);
        compression = U32(head, 30);
        coloursUsed = U32(head, 46);
        paletteEntry = 4;
        if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
            ThrowInvalidBitmap();
        const bool fits = compression == kRgb || (compression == kRle8 && bits == 8) ||
                          (compression == kRle4 && bits == 4) ||
                          (compression == kBitFields && (bits == 16 || bits == 32));
        if (!fits || ((compression == kRle8 || compression == kRle4) && height < 0))
            ThrowInvalidBitmap();
    }
    const std::int64_t rows = height < 0 ? -height : height;
    if (planes != 1 || width < 1 || rows < 1 || width > kMaxSide || rows > kMaxSide ||
        width * rows > kMaxPixels)
        ThrowInvalidBitmap();

    std::int64_t colours = 0;
    if (bits <= 8) {
        colours = coloursUsed != 0 ? coloursUsed : std::int64_t(1) << bits;
        if (colours > 256)
            ThrowInvalidBitmap();
    }
    const std::int64_t masks = compression == kBitFields ? 12 : 0;
    const std::int64_t tablesEnd = headerEnd + colours * paletteEntry + masks;
    if (tablesEnd > head.size())
        ThrowInvalidBitmap(); // the file ends inside its colour table

    BitmapLayout layout;
    // The pixels start at the offset the file header gives, but never inside the tables.
    layout.dataStart = std::max<std::int64_t>(offBits, tablesEnd);
    layout.rowBytes = (width * bits + 31) / 32 * 4;
    layout.rows = rows;
    layout.width = width;
    layout.compression = compression;
    if (layout.dataStart > fileSize)
        ThrowInvalidBitmap();
    return layout;
}

// Walks run-length coded pixel data to its end-of-bitmap mark; data that stops short of it
// is truncated.
void CheckRunLengthData(const QByteArray& data, qsizetype at, bool fourBits) {
    const qsizetype end = data.size();
    while (at + 2 <= end) {
        const int count = std::uint8_t(data[at]);
        const int code = std::uint8_t(data[at + 1]);
        at += 2;
        if (count != 0)
            continue; // a run of count pixels of one value
        if (code == 1)
            return; // end of bitmap
        if (code == 0)
            continue; // end of line
        if (code == 2) {
            at += 2; // move by (dx, dy)
            continue;
        }
        // code pixels stored as they are, padded to a 16-bit boundary
        const qsizetype bytes = fourBits ? (code + 1) / 2 : code;
        at += bytes + (bytes & 1);
    }
    ThrowInvalidBitmap();
}

// Decodes into image when it already has the picture's size and format (Qt's reader then
// writes into it), else into a new one.
QImage DecodeAnew(const QByteArray& data, const char* format, QImage image) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    if (!reader.read(&image) || image.isNull())
        ThrowInvalidBitmap();
    // A bitmap's colour table may be shorter than its pixels need; the colours it lacks are
    // black, so that every pixel names a colour of the table (Qt reads it unchecked).
    const int colours = image.format() == QImage::Format_Indexed8 ? 256
                        : image.depth() == 1                      ? 2
                                                                  : 0;
    if (image.colorCount() < colours) {
        QList<QRgb> table = image.colorTable();
        table.resize(colours, qRgb(0, 0, 0));
        image.setColorTable(table);
    }
    return image;
}

// The bytes last decoded and their picture. The table shows one file in many places at once
// (the empty place in all fourteen at the start): each show still opens, reads and checks
// its file, but bytes just decoded are not decoded again, so that every place showing them
// shares one picture, however large. Only a picture that decoded is kept, so a file that
// fails fails as it always did; and it is kept only while someone still holds it (see
// ForgetUnheldPicture), so that a huge one is not held on to once its places let it go.
struct Decoded {
    QByteArray data;
    QByteArray format;
    QImage image;
};

Decoded& LastDecoded() {
    static Decoded last;
    return last;
}

QImage Decode(const QByteArray& data, const char* format, QImage image = QImage()) {
    Decoded& last = LastDecoded();
    // The bytes ReadPixels found to be the known ones are those very bytes.
    const bool same = last.data.constData() == data.constData() && last.data.size() == data.size();
    if (!last.image.isNull() && last.format == format && (same || last.data == data))
        return last.image;
    QImage decoded = DecodeAnew(data, format, std::move(image));
    last = {data, QByteArray(format), decoded};
    return decoded;
}

// Lets the picture last decoded go when nothing but the memory of it holds it any more.
void ForgetUnheldPicture() {
    Decoded& last = LastDecoded();
    if (last.image.isDetached())
        last = Decoded{};
}

// Appends the rest of the file to data, up to limit bytes in all; false if the file is
// longer. Nothing is reserved beyond what the file holds.
bool ReadRest(QFile& file, QByteArray& data, qint64 limit) {
    if (!file.isSequential()) {
        if (file.size() > limit)
            return false;
        data += file.readAll();
        return true;
    }
    while (data.size() <= limit) {
        const QByteArray chunk = file.read(qint64{64} * 1024);
        if (chunk.isEmpty())
            return true;
        data += chunk;
    }
    return false;
}

// Reads the file on from the end of data until it holds total bytes; a file that ends before
// is truncated. Bytes that turn out to be those of the picture last decoded are compared with
// them piece by piece as they come, and those bytes are returned: a large picture shown in many
// places is read at each show, but not into new memory, nor kept twice.
QByteArray ReadPixels(QFile& file, QByteArray data, qint64 total) {
    qint64 have = data.size();
    if (have >= total)
        return data;
    const QByteArray& known = LastDecoded().data;
    if (known.size() == total && !file.isSequential() && known.startsWith(data)) {
        std::vector<char> piece(std::size_t(std::min<qint64>(total - have, qint64(1) << 20)));
        while (have < total) {
            const qint64 got =
                file.read(piece.data(), std::min<qint64>(qint64(piece.size()), total - have));
            if (got <= 0)
                ThrowInvalidBitmap();
            if (std::memcmp(piece.data(), known.constData() + have, std::size_t(got)) != 0) {
                // Other bytes from here on: what came so far, then the rest as it is.
                data = known.left(qsizetype(have));
                data.append(piece.data(), qsizetype(got));
                have += got;
                break;
            }
            have += got;
        }
        if (have == total && data.size() < total)
            return known;
    }
    if (file.isSequential()) {
        // Nothing is reserved beyond what the file holds.
        while (have < total) {
            const QByteArray chunk = file.read(std::min<qint64>(total - have, 1 << 20));
            if (chunk.isEmpty())
                ThrowInvalidBitmap();
            data += chunk;
            have = data.size();
        }
        return data;
    }
    // In place, in one piece of memory the size of the file's pixels (checked against the
    // file's size before): read in chunks, a large picture would be copied over and over.
    data.resize(qsizetype(total));
    while (have < total) {
        const qint64 got = file.read(data.data() + have, total - have);
        if (got <= 0)
            ThrowInvalidBitmap();
        have += got;
    }
    return data;
}

QImage ReadBitmap(QFile& file) {
    QByteArray data = file.read(kHeadBytes);
    if (data.isEmpty() && file.error() == QFileDevice::NoError)
        return QImage(); // an empty file is an empty picture
    const qint64 fileSize = file.isSequential() ? kMaxWholeFile : file.size();
    const BitmapLayout layout = CheckBitmapHeaders(data, fileSize);

    if (layout.compression == kRle8 || layout.compression == kRle4) {
        if (!ReadRest(file, data, kMaxWholeFile))
            ThrowInvalidBitmap();
        CheckRunLengthData(data, layout.dataStart, layout.compression == kRle4);
    } else {
        // Only as much as the pixels need; a file that ends before is truncated.
        const std::int64_t needed = layout.dataStart + layout.rowBytes * layout.rows;
        if (needed > fileSize)
            ThrowInvalidBitmap();
        data = ReadPixels(file, std::move(data), needed);
    }
    if (layout.compression == kRle8 || layout.compression == kRle4) {
        // Runs need not reach every pixel (a jump, an early end of line or of the bitmap);
        // the pixels they skip are colour 0, never whatever the memory held before.
        QImage blank(int(layout.width), int(layout.rows), QImage::Format_Indexed8);
        blank.fill(0);
        return Decode(data, "bmp", std::move(blank));
    }
    return Decode(data, "bmp");
}

QImage ReadWhole(QFile& file, const char* format) {
    QByteArray data;
    if (!ReadRest(file, data, kMaxWholeFile))
        ThrowInvalidBitmap();
    if (data.isEmpty() && file.error() == QFileDevice::NoError)
        return QImage();
    return Decode(data, format);
}

} // namespace

QImage LoadPicture(const QString& fileName) {
    // The format comes from the name alone, before the file is opened.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const bool bitmap = extension == QLatin1String("bmp");
    const bool icon = extension == QLatin1String("ico");
    const bool metafile = extension == QLatin1String("emf") || extension == QLatin1String("wmf");
    if (!bitmap && !icon && !metafile)
        throw Exception(
            Format(rtl::Translated("TPicture", kUnknownFormat), extension.toStdString()));

    QFile file;
    if (!OpenRegularFile(file, GameFilePath(fileName)))
        throw Exception(Format(rtl::Translated("TPicture", kCannotOpen), fileName.toStdString()));
    if (bitmap)
        return ReadBitmap(file);
    if (icon)
        return ReadWhole(file, "ico");
    // Metafiles are known by name, but there is nothing here to draw them with: an empty
    // one is an empty picture like any other, anything else is refused as not a bitmap.
    if (file.read(1).isEmpty() && file.error() == QFileDevice::NoError)
        return QImage();
    ThrowInvalidBitmap();
}

TImage::TImage(QWidget* parent) : QWidget(parent) {
    // Only the picture is painted; the parent's background shows everywhere else.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAttribute(Qt::WA_NoSystemBackground, false);
    setAutoFillBackground(false);
}

QString DensePictureName(const QString& fileName, int scale) {
    const QFileInfo info(fileName);
    const QString dense = QStringLiteral("%1@%2x").arg(info.completeBaseName()).arg(scale);
    const QString name = info.suffix().isEmpty() ? dense : dense + '.' + info.suffix();
    const qsizetype slash = fileName.lastIndexOf('/');
    return slash < 0 ? name : fileName.left(slash + 1) + name;
}

TImage::~TImage() {
    picture_ = QImage();
    dense_ = QImage();
    ForgetUnheldPicture();
}

void TImage::LoadFromFile(const QString& fileName) {
    QImage picture = LoadPicture(fileName); // throws before anything has changed
    picture_ = std::move(picture);
    fileName_ = fileName;
    dense_ = QImage();
    denseRatio_ = 1;
    ForgetUnheldPicture(); // the picture shown before may have been its last holder
    emit pictureChanged();
    // Painted now, not at the next turn of the event loop: the game plays the card's sound
    // synchronously right after showing it, and the card must be seen as the sound starts.
    repaint();
}

const QImage& TImage::ImageAtRatio(qreal ratio) {
    if (ratio <= 1 || picture_.isNull())
        return picture_;
    if (ratio == denseRatio_)
        return dense_.isNull() ? picture_ : dense_;
    denseRatio_ = ratio;
    dense_ = QImage();
    // The least dense drawing that still has at least the display's pixels; failing that,
    // a denser one, and last a less dense one.
    const int fit = std::min(3, int(std::ceil(ratio - 1e-9)));
    std::vector<int> scales;
    for (int scale = fit; scale <= 3; ++scale)
        scales.push_back(scale);
    for (int scale = fit - 1; scale >= 2; --scale)
        scales.push_back(scale);
    for (int scale : scales) {
        if (!dense_.isNull())
            break;
        try {
            QImage dense = LoadPicture(DensePictureName(fileName_, scale));
            if (dense.size() == picture_.size() * scale)
                dense_ = std::move(dense);
        } catch (const Exception&) {
            // The picture itself is drawn instead.
        }
    }
    if (dense_.isNull())
        return picture_;
    const QSize pixels(qRound(picture_.width() * ratio), qRound(picture_.height() * ratio));
    if (dense_.size() != pixels)
        dense_ = dense_.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Drawn pixel for pixel on the device: no further scaling as it is painted.
    dense_.setDevicePixelRatio(ratio);
    return dense_;
}

void TImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull())
        return;
    QPainter painter(this);
    // The density of the pixels painted on (the window's backing store, or an image the
    // control is rendered into), not the widget's screen.
    const QPaintDevice* device = painter.paintEngine()->paintDevice();
    const QImage& shown = ImageAtRatio(device ? device->devicePixelRatioF() : devicePixelRatioF());
    painter.drawImage(QPoint(0, 0), shown);
}

void ShowCard(TImage& image, const std::string& fileName) {
    image.LoadFromFile(QString::fromStdString(fileName));
}
