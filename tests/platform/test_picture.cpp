// Loading picture files and the image control that shows them, with small bitmaps made
// by the tests themselves.

#include "platform/files.h"
#include "platform/picture.h"
#include "rtl/rtl.h"
#include "tests/support/assetfolder.h"
#include "tests/support/bitmaps/bitmapfile.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using rtl::Exception;

namespace {

const std::string kInvalid = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です";

void ExpectPixels(const QImage& image, int w, int h, const Pixel& pixel) {
    ASSERT_EQ(image.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(image.pixel(x, y) | 0xff000000u, pixel(x, y) | 0xff000000u)
                << "at " << x << "," << y;
}

std::string FailureOf(const QString& name) {
    try {
        LoadPicture(name);
    } catch (const Exception& failure) {
        return failure.what();
    }
    return "(loaded)";
}

class LoadPictureTest : public ::testing::Test {
protected:
    AssetFolder folder{AssetFolder::Contents::Empty};
};

TEST_F(LoadPictureTest, BitmapWith40ByteHeader) {
    folder.Write("card.bmp", Bitmap40(5, 3));
    ExpectPixels(LoadPicture("card.bmp"), 5, 3, Gradient);
}

TEST_F(LoadPictureTest, BitmapWith12ByteHeader) {
    folder.Write("card.bmp", Bitmap12(3, 4));
    ExpectPixels(LoadPicture("card.bmp"), 3, 4, Gradient);
}

TEST_F(LoadPictureTest, TopDownBitmap) {
    folder.Write("card.bmp", Bitmap40(4, -3));
    ExpectPixels(LoadPicture("card.bmp"), 4, 3, Gradient);
}

TEST_F(LoadPictureTest, PalettedAndRunLengthCodedBitmaps) {
    const Pixel diagonal = [](int x, int y) {
        return x == y ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    };
    folder.Write("plain.bmp", Bitmap8(4, 3));
    folder.Write("rle.bmp", Bitmap8Rle(4, 3));
    ExpectPixels(LoadPicture("plain.bmp"), 4, 3, diagonal);
    ExpectPixels(LoadPicture("rle.bmp"), 4, 3, diagonal);
}

// Fills and frees blocks of the size a decoder is about to ask for, so that pixels it
// never writes show as stray colours instead of, by luck, as zeros.
void DirtyMemory(std::size_t bytes) {
    std::vector<volatile unsigned char*> blocks;
    for (int i = 0; i < 32; ++i) {
        auto* block = static_cast<volatile unsigned char*>(std::malloc(bytes));
        for (std::size_t k = 0; k < bytes; ++k)
            block[k] = 0xAB;
        blocks.push_back(block);
    }
    for (volatile unsigned char* block : blocks)
        std::free(const_cast<unsigned char*>(block));
}

// Found by fuzzing: runs that skip pixels left them as whatever the memory held.
TEST_F(LoadPictureTest, PixelsThatTheRunsSkipAreColourZero) {
    const QRgb red = qRgb(200, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    // 16 x 16: the bottom row white, end of line, a jump by (4, 1), two white pixels, and
    // the end of the bitmap long before the top.
    const QByteArray runs("\x10\x01\x00\x00\x00\x02\x04\x01\x02\x01\x00\x01", 12);
    folder.Write("runs.bmp", Bitmap8With(16, 16, {red, white}, runs, true));
    const Pixel expected = [&](int x, int y) {
        return y == 15 || (y == 13 && (x == 4 || x == 5)) ? white : red;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        DirtyMemory(std::size_t{16} * 16);
        ExpectPixels(LoadPicture("runs.bmp"), 16, 16, expected);
    }
}

// Found by fuzzing: pixels naming colours beyond a short colour table made pictures that Qt
// reads out of bounds when it compares or converts them. Those colours are black.
TEST_F(LoadPictureTest, PixelsBeyondAShortColourTableAreBlack) {
    const QRgb red = qRgb(200, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb black = qRgb(0, 0, 0);
    folder.Write("short.bmp", Bitmap8With(4, 1, {red, white}, QByteArray("\0\1\2\xC8", 4), false));
    const QImage image = LoadPicture("short.bmp");
    ASSERT_EQ(image.size(), QSize(4, 1));
    EXPECT_GE(image.colorCount(), 201);
    const QRgb expected[] = {red, white, black, black};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(image.pixel(x, 0), expected[x]) << "at " << x; // opaque, not transparent
    EXPECT_TRUE(image == LoadPicture("short.bmp"));
}

TEST_F(LoadPictureTest, DataAfterThePixelsIsIgnored) {
    folder.Write("card.bmp", Bitmap40(2, 2) + QByteArray(1000, 'x'));
    ExpectPixels(LoadPicture("card.bmp"), 2, 2, Gradient);
}

TEST_F(LoadPictureTest, EmptyFileIsAnEmptyPicture) {
    for (const char* name : {"empty.bmp", "EMPTY.BMP", "empty.ico", "empty.emf", "empty.wmf"}) {
        folder.Write(name, {});
        QImage image(1, 1, QImage::Format_RGB32);
        EXPECT_NO_THROW(image = LoadPicture(name)) << name;
        EXPECT_TRUE(image.isNull()) << name;
    }
}

TEST_F(LoadPictureTest, ExtensionIsComparedWithoutCase) {
    for (const char* name : {"CARD.BMP", "Card.Bmp", "card.bMp"}) {
        folder.Write(name, Bitmap40(2, 3));
        EXPECT_EQ(LoadPicture(name).size(), QSize(2, 3)) << name;
    }
}

TEST_F(LoadPictureTest, IconThroughQtsReader) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(qRgb(0, 128, 255));
    ASSERT_TRUE(icon.save(folder.File("table.ico"), "ico"));
    QFile::copy(folder.File("table.ico"), folder.File("TABLE.ICO"));
    for (const char* name : {"table.ico", "TABLE.ICO"}) {
        const QImage loaded = LoadPicture(name);
        ASSERT_EQ(loaded.size(), QSize(16, 16)) << name;
        EXPECT_EQ(loaded.pixel(8, 8) | 0xff000000u, qRgb(0, 128, 255)) << name;
    }
    folder.Write("broken.ico", QByteArray("\0\0\1\0garbage", 11));
    EXPECT_EQ(FailureOf("broken.ico"), kInvalid);
}

TEST_F(LoadPictureTest, UnknownExtensionIsNamedInLowerCase) {
    folder.Write("card.png", Bitmap40(2, 2)); // a bitmap inside, but the name decides
    folder.Write("CARD.GIF", Bitmap40(2, 2));
    folder.Write("card", Bitmap40(2, 2));
    folder.Write("card.bmp.txt", Bitmap40(2, 2));
    const std::pair<const char*, std::string> cases[] = {
        {"card.png", "拡張子 .png の画像形式は処理できません"},
        {"CARD.GIF", "拡張子 .gif の画像形式は処理できません"},
        {"card", "拡張子 . の画像形式は処理できません"},
        {"card.bmp.txt", "拡張子 .txt の画像形式は処理できません"},
        // The format is known by the name alone, before the file is looked for.
        {"missing.jpeg", "拡張子 .jpeg の画像形式は処理できません"}};
    for (const auto& [name, message] : cases)
        EXPECT_EQ(FailureOf(name), message) << name;
}

TEST_F(LoadPictureTest, FileThatCannotBeOpenedIsNamedAsGiven) {
    QDir(folder.Path()).mkdir("folder.bmp");
    folder.MakePipe("pipe.bmp"); // opened the usual way, it would block for want of a writer
    const std::pair<QString, std::string> cases[] = {
        {"missing.bmp", "ﾌｧｲﾙ missing.bmp は開けません"},
        {"MISSING.BMP", "ﾌｧｲﾙ MISSING.BMP は開けません"},
        {"sub/missing.bmp", "ﾌｧｲﾙ sub/missing.bmp は開けません"},
        {"ない.bmp", "ﾌｧｲﾙ ない.bmp は開けません"},
        {"folder.bmp", "ﾌｧｲﾙ folder.bmp は開けません"},
        {"pipe.bmp", "ﾌｧｲﾙ pipe.bmp は開けません"},
        {"missing.ico", "ﾌｧｲﾙ missing.ico は開けません"},
        {"missing.emf", "ﾌｧｲﾙ missing.emf は開けません"}};
    for (const auto& [name, message] : cases)
        EXPECT_EQ(FailureOf(name), message) << name.toStdString();
}

TEST_F(LoadPictureTest, MetafilesAreKnownButNotDrawn) {
    folder.Write("card.emf", QByteArray("\x01\0\0\0 not drawn here", 20));
    folder.Write("card.WMF", QByteArray("\xd7\xcd\xc6\x9a not drawn here", 20));
    EXPECT_EQ(FailureOf("card.emf"), kInvalid);
    EXPECT_EQ(FailureOf("card.WMF"), kInvalid);
}

struct BadBitmap {
    const char* what;
    QByteArray bytes;
};

TEST_F(LoadPictureTest, RefusesWhatIsNotABitmapOfTheAcceptedKind) {
    const QByteArray rle = Bitmap8Rle(4, 3);
    for (const BitmapDamage& d : BitmapDamages(Bitmap40(4, 3))) {
        folder.Write("card.bmp", d.bytes);
        EXPECT_EQ(FailureOf("card.bmp"), kInvalid) << d.name << ": " << d.catches;
    }
    // Bitmaps of the other kinds, damaged.
    const BadBitmap cases[] = {
        {"12-byte header truncated", Bitmap12(3, 4).left(40)},
        {"1000 colours", With32(Bitmap8(4, 3), kColours, 1000)},
        {"ends in the colour table", Bitmap8(4, 3).left(58)},
        {"run-length without end mark", Bitmap8Rle(4, 3, false)},
        {"run-length cut short", rle.left(rle.size() - 4)},
        {"run-length top-down", With32(rle, kHeight, std::uint32_t(-3))},
        // Run-length data can be tiny for a huge picture: the size alone must refuse it.
        {"run-length 100000 x 100000", With32(With32(rle, kWidth, 100000), kHeight, 100000)},
        {"run-length 8192 x 8192", With32(With32(rle, kWidth, 8192), kHeight, 8192)},
        {"12-byte header, 16 bits", With16(Bitmap12(3, 4), 24, 16)},
    };
    for (const BadBitmap& c : cases) {
        folder.Write("card.bmp", c.bytes);
        EXPECT_EQ(FailureOf("card.bmp"), kInvalid) << c.what;
    }
}

// Every load reads its file as it is now: the same name rewritten between loads shows what
// it holds then, whether its pixels changed at the same size, it broke, or it came back.
TEST_F(LoadPictureTest, EachLoadReadsTheFileAsItIsNow) {
    const Pixel plain = [](int, int) { return qRgb(10, 200, 30); };
    const struct {
        const char* what;
        QByteArray bytes;
        Pixel pixel; // empty: refused
    } steps[] = {
        {"first", Bitmap40(5, 3), Gradient},
        {"the same bytes again", Bitmap40(5, 3), Gradient},
        {"other pixels, same size", Bitmap40(5, 3, plain), plain},
        {"truncated", Bitmap40(5, 3, plain).left(60), {}},
        {"the first bytes back", Bitmap40(5, 3), Gradient},
        {"a 12-byte header, same pixels", Bitmap12(5, 3), Gradient},
    };
    for (const auto& step : steps) {
        folder.Write("card.bmp", step.bytes);
        if (!step.pixel) {
            EXPECT_EQ(FailureOf("card.bmp"), kInvalid) << step.what;
            continue;
        }
        SCOPED_TRACE(step.what);
        ExpectPixels(LoadPicture("card.bmp"), 5, 3, step.pixel);
    }
}

TEST_F(LoadPictureTest, GeneratedCardPicturesLoad) {
    AssetFolder assets; // the pictures the build made
    // 52 faces, the back and the empty place, each also drawn for denser displays.
    for (const auto& [pattern, scale] :
         {std::pair{"???.bmp", 1}, std::pair{"*@2x.bmp", 2}, std::pair{"*@3x.bmp", 3}}) {
        const QStringList names = QDir(assets.Path()).entryList({pattern}, QDir::Files);
        EXPECT_EQ(names.size() + (scale == 1 ? 2 : 0), 54) << pattern;
        for (const QString& name : names)
            EXPECT_EQ(LoadPicture(name).size(), QSize(55, 79) * scale) << name.toStdString();
    }
    EXPECT_EQ(LoadPicture("no.bmp").size(), QSize(55, 79));
    EXPECT_EQ(LoadPicture("closed.bmp").size(), QSize(55, 79));
}

// Started from a folder without its pictures (a restored session, a start by full path),
// the game takes each from its own folder; the current folder's file still comes first,
// and a file missing in both is named as it was asked for.
TEST_F(LoadPictureTest, APictureTheCurrentFolderLacksComesFromTheGamesFolder) {
    const QTemporaryDir own;
    for (const char* name : {"card.bmp", "both.bmp"}) {
        QFile file(own.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Bitmap40(5, 3));
    }
    folder.Write("both.bmp", Bitmap40(2, 2));
    SetGameFolders({own.filePath("no such folder"), own.path()});
    const struct {
        const char* name;
        QSize size; // empty: the load fails
        std::string failure;
    } cases[] = {
        {"card.bmp", {5, 3}, ""},
        {"both.bmp", {2, 2}, ""},
        {"gone.bmp", {}, "ﾌｧｲﾙ gone.bmp は開けません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.size.isEmpty())
            EXPECT_EQ(FailureOf(c.name), c.failure);
        else
            EXPECT_EQ(LoadPicture(c.name).size(), c.size);
    }
    SetGameFolders({});
    EXPECT_EQ(FailureOf("card.bmp"), "ﾌｧｲﾙ card.bmp は開けません");
}

// ---------------------------------------------------------------------------------------
// The image control

class TImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        table.resize(200, 200);
        QPalette green = table.palette();
        green.setColor(QPalette::Window, kGreen);
        table.setPalette(green);
        table.setAutoFillBackground(true);
        image = new TImage(&table);
        image->setGeometry(10, 20, 55, 79);
        table.show();
    }

    QImage Grab() { return table.grab().toImage(); }

    static constexpr QRgb kGreen = qRgb(0, 128, 0);
    AssetFolder folder{AssetFolder::Contents::Empty};
    QWidget table;
    TImage* image = nullptr;
};

TEST_F(TImageTest, LetsTheTableShowThrough) {
    EXPECT_FALSE(image->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(image->autoFillBackground());
    // No picture yet: all green.
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixel(10, 20), kGreen);
    EXPECT_EQ(shot.pixel(64, 98), kGreen);
}

TEST_F(TImageTest, LoadingReplacesThePictureAndTellsSo) {
    folder.Write("A01.bmp", Bitmap40(55, 79));
    QSignalSpy changed(image, &TImage::pictureChanged);
    image->LoadFromFile("A01.bmp");
    EXPECT_EQ(image->Picture().size(), QSize(55, 79));
    EXPECT_EQ(image->FileName(), QStringLiteral("A01.bmp"));
    EXPECT_EQ(changed.count(), 1);
}

// The game plays a card's sound synchronously right after showing it: the card must be on
// the screen before the call returns, as the sound starts.
TEST_F(TImageTest, PaintsTheNewPictureBeforeReturning) {
    folder.Write("A01.bmp", Bitmap40(55, 79));
    QCoreApplication::processEvents(); // the first show's paint is done
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    image->installEventFilter(&counter);
    image->LoadFromFile("A01.bmp");
    EXPECT_EQ(counter.paints, 1);
    image->removeEventFilter(&counter);
}

// Every place showing the same file shares one picture, whatever its size (the table shows
// the empty place in fourteen at once); a file replaced on disk is still shown as it is now,
// even when it differs only in its last bytes (the top row).
TEST_F(TImageTest, PlacesShowingTheSameFileShareOnePicture) {
    const QRgb plain = qRgb(10, 200, 30);
    const Pixel topRowChanged = [&](int x, int y) { return y == 0 ? plain : Gradient(x, y); };
    const struct {
        const char* what;
        int width, height;
    } sizes[] = {
        {"a card", 55, 79},
        {"a file above 1 MB", 700, 500},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.what);
        folder.Write("no.bmp", Bitmap40(size.width, size.height));
        TImage other(&table);
        image->LoadFromFile("no.bmp");
        other.LoadFromFile("no.bmp");
        EXPECT_EQ(other.Picture().constBits(), image->Picture().constBits())
            << "the same bytes decoded twice";

        folder.Write("no.bmp", Bitmap40(size.width, size.height, topRowChanged));
        other.LoadFromFile("no.bmp");
        EXPECT_EQ(other.Picture().pixel(1, 0), plain) << "the replaced file not noticed";
        EXPECT_EQ(other.Picture().pixel(1, 1), Gradient(1, 1));
        EXPECT_EQ(image->Picture().pixel(1, 0), Gradient(1, 0)) << "the place shown before changed";
    }
}

// A picture that no place shows any more is let go, not kept for a show that may never come:
// shown again, it is decoded anew.
TEST_F(TImageTest, APictureNoPlaceShowsIsNotKept) {
    folder.Write("no.bmp", Bitmap40(700, 500));
    folder.Write("empty.bmp", QByteArray());
    image->LoadFromFile("no.bmp");
    const qint64 shown = image->Picture().cacheKey();
    image->LoadFromFile("empty.bmp"); // an empty picture, nothing decoded
    image->LoadFromFile("no.bmp");
    EXPECT_NE(image->Picture().cacheKey(), shown) << "kept while no place showed it";
}

TEST_F(TImageTest, FailedLoadKeepsTheOldPicture) {
    folder.Write("no.bmp", Bitmap40(55, 79));
    folder.Write("bad.bmp", QByteArray("BM broken"));
    image->LoadFromFile("no.bmp");
    QSignalSpy changed(image, &TImage::pictureChanged);
    const QImage before = Grab();
    for (const char* name : {"bad.bmp", "missing.bmp", "card.png"})
        EXPECT_THROW(image->LoadFromFile(name), Exception) << name;
    EXPECT_EQ(image->FileName(), QStringLiteral("no.bmp"));
    EXPECT_EQ(image->Picture().size(), QSize(55, 79));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(Grab(), before);
}

TEST_F(TImageTest, DrawnFromTheTopLeftAndClipped) {
    // Larger than the 55 x 79 slot: the rest is cut off at the right and bottom.
    const Pixel pixel = [](int x, int y) { return qRgb(x * 3, y * 2, 90); };
    folder.Write("big.bmp", Bitmap40(70, 100, pixel));
    image->LoadFromFile("big.bmp");
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixel(10, 20), pixel(0, 0));
    EXPECT_EQ(shot.pixel(10 + 54, 20), pixel(54, 0));
    EXPECT_EQ(shot.pixel(10, 20 + 78), pixel(0, 78));
    EXPECT_EQ(shot.pixel(10 + 54, 20 + 78), pixel(54, 78));
    EXPECT_EQ(shot.pixel(10 + 55, 20), kGreen);
    EXPECT_EQ(shot.pixel(10, 20 + 79), kGreen);
    EXPECT_EQ(shot.pixel(10 + 60, 20 + 90), kGreen);
    EXPECT_EQ(shot.pixel(9, 19), kGreen);
}

TEST_F(TImageTest, SmallerPictureLeavesTheRestGreen) {
    folder.Write("small.bmp", Bitmap40(20, 30));
    image->LoadFromFile("small.bmp");
    const QImage shot = Grab();
    EXPECT_EQ(shot.pixel(10, 20), Gradient(0, 0));
    EXPECT_EQ(shot.pixel(10 + 19, 20 + 29), Gradient(19, 29));
    EXPECT_EQ(shot.pixel(10 + 20, 20), kGreen);
    EXPECT_EQ(shot.pixel(10, 20 + 30), kGreen);
    EXPECT_EQ(shot.pixel(10 + 54, 20 + 78), kGreen);
}

TEST_F(TImageTest, EmptyFileClearsThePicture) {
    folder.Write("card.bmp", Bitmap40(55, 79));
    folder.Write("empty.bmp", {});
    image->LoadFromFile("card.bmp");
    image->LoadFromFile("empty.bmp");
    EXPECT_TRUE(image->Picture().isNull());
    EXPECT_EQ(image->FileName(), QStringLiteral("empty.bmp"));
    EXPECT_EQ(Grab().pixel(30, 50), kGreen);
}

TEST_F(TImageTest, ShowCardTakesTheNameInUtf8) {
    folder.Write("カード.bmp", Bitmap40(3, 3));
    ShowCard(*image, "カード.bmp");
    EXPECT_EQ(image->FileName(), QStringLiteral("カード.bmp"));
    EXPECT_EQ(image->Picture().size(), QSize(3, 3));
    try {
        ShowCard(*image, "ない.bmp");
        FAIL() << "a missing file loaded";
    } catch (const Exception& failure) {
        EXPECT_STREQ(failure.what(), "ﾌｧｲﾙ ない.bmp は開けません");
    }
}

} // namespace
