// Fuzzes the picture loader: the bytes become the picture file "x.bmp" in a temporary
// folder and are loaded by bare name from there, through LoadPicture and through the
// table's image control. Loading must never crash, hang or leak. It either gives a picture
// or fails with the invalid-bitmap message (the file exists and is a ".bmp", so neither
// the open failure nor the unknown extension can be right); an empty file is an empty
// picture; a picture comes only from a "BM" file with a 12- or 40-byte header; and a
// failed load leaves the image showing what it showed before.
//
// A picture must also be the same whatever the memory it was decoded into held before:
// the two loads of each input run with fresh allocations filled with 0x00 and with 0xFF,
// so a pixel that the decoder never wrote shows as a difference. And every pixel of an
// indexed picture must name a colour of its table, since Qt reads the table unchecked
// when it compares or converts such pictures.

#include "platform/picture.h"
#include "rtl/rtl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sanitizer/allocator_interface.h>
#include <string>

using rtl::Exception;

namespace {

const char* const kBadBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";
const QString kFile = QStringLiteral("x.bmp");
const QString kGood = QStringLiteral("good.bmp");

[[noreturn]] void Fail(const char* what, const std::string& detail = std::string()) {
    std::fprintf(stderr, "picture fuzz: %s %s\n", what, detail.c_str());
    std::abort();
}

// Fill of fresh allocations while a load runs; -1 leaves them as the allocator gives them.
// Only small blocks are filled: large ones come from fresh pages that calloc relies on
// being zero.
volatile int g_fill = -1;
constexpr std::size_t kMaxFilled = std::size_t{64} * 1024;

void FillFreshBlock(const volatile void* block, std::size_t size) {
    const int fill = g_fill;
    if (fill >= 0 && block && size <= kMaxFilled)
        std::memset(const_cast<void*>(block), fill, size);
}

class FreshMemoryFilledWith {
public:
    explicit FreshMemoryFilledWith(int fill) { g_fill = fill; }
    ~FreshMemoryFilledWith() { g_fill = -1; }
};

TImage* g_image = nullptr;
QImage g_goodPicture;
QString g_folder;
QString g_startFolder;

// The pictures are opened by bare name from the temporary folder; between inputs the
// process is back where it started, so that libFuzzer's relative paths still hold.
class InFolder {
public:
    InFolder() {
        if (!QDir::setCurrent(g_folder))
            Fail("cannot enter the temporary folder");
    }
    ~InFolder() { QDir::setCurrent(g_startFolder); }
};

std::string Describe(const QImage& a) {
    char text[80];
    std::snprintf(text, sizeof text, "%dx%d format %d with %d colours", a.width(), a.height(),
                  int(a.format()), int(a.colorCount()));
    return text;
}

// Where two pictures differ first, or empty when they are the same: size, format, colour
// table and every bit that belongs to a pixel (not the padding at the ends of the rows).
// QImage's own comparison is not used: it reads the colour table unchecked.
std::string Difference(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.format() != b.format() || a.colorTable() != b.colorTable())
        return Describe(a) + " against " + Describe(b);
    const qsizetype bits = qsizetype(a.width()) * a.depth();
    const qsizetype whole = bits / 8;
    const int restBits = int(bits % 8);
    // Bit order of the last, partly used byte: the high bits come first except in LSB formats.
    const uchar restMask = a.format() == QImage::Format_MonoLSB ? uchar((1u << restBits) - 1)
                                                                : uchar(0xFF00u >> restBits);
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        if (std::memcmp(p, q, std::size_t(whole)) == 0 &&
            (restBits == 0 || (p[whole] & restMask) == (q[whole] & restMask)))
            continue;
        for (qsizetype x = 0; x <= whole; ++x) {
            const uchar mask = x < whole ? 0xFF : restMask;
            if (x == whole && restBits == 0)
                break;
            if ((p[x] & mask) != (q[x] & mask)) {
                char text[120];
                std::snprintf(text, sizeof text, ": row %d byte %lld is %d against %d", y,
                              (long long)x, p[x] & mask, q[x] & mask);
                return Describe(a) + text;
            }
        }
    }
    return std::string();
}

// An indexed picture whose pixels name colours beyond its table.
void CheckColourIndices(const QImage& image) {
    if (image.format() != QImage::Format_Indexed8 && image.format() != QImage::Format_Mono &&
        image.format() != QImage::Format_MonoLSB)
        return;
    const int colours = int(image.colorCount());
    if (colours >= (image.format() == QImage::Format_Indexed8 ? 256 : 2))
        return; // every index has its colour
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int index = image.format() == QImage::Format_Indexed8 ? image.constScanLine(y)[x]
                                                                        : image.pixelIndex(x, y);
            if (index >= colours)
                Fail("a pixel names a colour beyond the picture's table:",
                     Describe(image) + ", index " + std::to_string(index));
        }
}

void WriteFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("cannot write the picture file");
    if (size && file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        Fail("cannot write the picture file");
}

void ShowGoodPicture() {
    g_image->LoadFromFile(kGood);
    if (!Difference(g_image->Picture(), g_goodPicture).empty())
        Fail("the image does not show the picture it loaded");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bj-fuzz-picture-XXXXXX"));
    if (!folder.isValid())
        Fail("cannot make a temporary folder");
    g_folder = folder.path();
    g_startFolder = QDir::currentPath();
    // The decoder's complaints about broken files are expected by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    __sanitizer_install_malloc_and_free_hooks(FillFreshBlock, nullptr);
    static QApplication* app = new QApplication(*argc, *argv);
    (void)app;

    InFolder in;
    // A card-sized picture for the image to show before each damaged one.
    QImage good(55, 79, QImage::Format_RGB32);
    good.fill(qRgb(0, 128, 0));
    if (!good.save(kGood, "BMP"))
        Fail("cannot write the good picture");
    g_goodPicture = LoadPicture(kGood);
    if (g_goodPicture.size() != good.size())
        Fail("the good picture does not load");
    g_image = new TImage;
    ShowGoodPicture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InFolder in;
    WriteFile(kFile, data, size);

    QImage loaded;
    bool ok = true;
    try {
        FreshMemoryFilledWith zeros(0x00);
        loaded = LoadPicture(kFile);
    } catch (const Exception& e) {
        if (std::strcmp(e.what(), kBadBitmap) != 0)
            Fail("LoadPicture fails with another message:", e.what());
        ok = false;
    }
    if (ok) {
        if (size == 0) {
            if (!loaded.isNull())
                Fail("an empty file does not give an empty picture");
        } else {
            if (size < 2 || data[0] != 'B' || data[1] != 'M')
                Fail("a file that does not start with \"BM\" loads");
            const std::uint32_t header = size < 18
                                             ? 0
                                             : std::uint32_t(data[14]) | data[15] << 8 |
                                                   data[16] << 16 | std::uint32_t(data[17]) << 24;
            if (header != 12 && header != 40)
                Fail("a bitmap loads whose header is neither 12 nor 40 bytes");
            if (loaded.isNull() || loaded.width() <= 0 || loaded.height() <= 0)
                Fail("a bitmap loads as no picture");
            CheckColourIndices(loaded);
        }
    } else if (size == 0) {
        Fail("an empty file fails to load");
    }

    // The image control: replaced on success, unchanged on failure.
    try {
        {
            FreshMemoryFilledWith ones(0xFF);
            g_image->LoadFromFile(kFile);
        }
        if (!ok)
            Fail("the image loads what LoadPicture refuses");
        const std::string difference = Difference(g_image->Picture(), loaded);
        if (!difference.empty())
            Fail("the same file gives another picture when memory held other bytes:", difference);
        ShowGoodPicture();
    } catch (const Exception& e) {
        if (ok)
            Fail("the image refuses what LoadPicture loads:", e.what());
        if (std::strcmp(e.what(), kBadBitmap) != 0)
            Fail("the image fails with another message:", e.what());
        if (!Difference(g_image->Picture(), g_goodPicture).empty())
            Fail("a failed load changed the image's picture");
    }
    return 0;
}
