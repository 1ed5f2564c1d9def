// The image control on high-density displays: the denser drawings beside a picture file
// are drawn in its place, and anything wrong with them leaves the picture itself.

#include "platform/picture.h"
#include "rtl/rtl.h"
#include "tests/support/assetfolder.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <string>

namespace {

// What the control paints on a device of the given pixel ratio.
QImage Rendered(TImage& image, qreal ratio) {
    const QSize pixels(qRound(image.width() * ratio), qRound(image.height() * ratio));
    QImage target(pixels, QImage::Format_RGB32);
    target.fill(Qt::magenta);
    target.setDevicePixelRatio(ratio);
    image.render(&target);
    target.setDevicePixelRatio(1);
    return target;
}

// The picture file as a painter draws it on the same device, without any denser drawing.
QImage PlainlyDrawn(const QString& fileName, qreal ratio) {
    const QImage picture = LoadPicture(fileName);
    QImage target(qRound(picture.width() * ratio), qRound(picture.height() * ratio),
                  QImage::Format_RGB32);
    target.fill(Qt::magenta);
    target.setDevicePixelRatio(ratio);
    QPainter(&target).drawImage(QPoint(0, 0), picture);
    target.setDevicePixelRatio(1);
    return target;
}

QImage FileAsRgb32(const QString& fileName) {
    return LoadPicture(fileName).convertToFormat(QImage::Format_RGB32);
}

class DensityTest : public ::testing::Test {
protected:
    void SetUp() override { image.setFixedSize(55, 79); }

    AssetFolder assets;
    TImage image;
};

TEST_F(DensityTest, DrawsTheDrawingMadeForTheDisplaysDensity) {
    struct Case {
        qreal ratio;
        const char* file;
    };
    for (const Case& c : {Case{1, "A01.bmp"}, Case{2, "A01@2x.bmp"}, Case{3, "A01@3x.bmp"}}) {
        SCOPED_TRACE(c.ratio);
        image.LoadFromFile("A01.bmp");
        EXPECT_EQ(Rendered(image, c.ratio), FileAsRgb32(c.file)) << c.file;
    }
}

TEST_F(DensityTest, BetweenDensitiesTheNextDenserDrawingIsSmoothlyReduced) {
    struct Case {
        qreal ratio;
        const char* file;
    };
    for (const Case& c :
         {Case{1.25, "B12@2x.bmp"}, Case{1.5, "B12@2x.bmp"}, Case{2.5, "B12@3x.bmp"}}) {
        SCOPED_TRACE(c.ratio);
        image.LoadFromFile("B12.bmp");
        const QImage shown = Rendered(image, c.ratio);
        const QImage dense = FileAsRgb32(c.file);
        const QImage expected =
            dense.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_EQ(shown, expected);
        // Not the picture's own pixels repeated unevenly.
        EXPECT_NE(shown, PlainlyDrawn("B12.bmp", c.ratio));
    }
}

TEST_F(DensityTest, ANewPictureBringsItsOwnDenseDrawing) {
    image.LoadFromFile("A01.bmp");
    Rendered(image, 2);
    image.LoadFromFile("C07.bmp");
    EXPECT_EQ(Rendered(image, 2), FileAsRgb32("C07@2x.bmp"));
}

TEST_F(DensityTest, AMissingOrFaultyDenseDrawingFallsBackSilently) {
    const QByteArray twice = [] {
        QFile file("D05@2x.bmp");
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    const QByteArray thrice = [] {
        QFile file("D05@3x.bmp");
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    struct Case {
        const char* what;
        QByteArray twice; // empty: no such file
        QByteArray thrice;
    };
    const Case cases[] = {
        {"neither exists", {}, {}},
        {"not a bitmap", "not a picture", {}},
        {"cut short", twice.left(twice.size() / 2), {}},
        {"the 3x drawing under the 2x name", thrice, {}},
        {"both damaged", "BM", "BM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        assets.Remove("D05@2x.bmp");
        assets.Remove("D05@3x.bmp");
        if (!c.twice.isNull())
            assets.Write("D05@2x.bmp", c.twice);
        if (!c.thrice.isNull())
            assets.Write("D05@3x.bmp", c.thrice);
        EXPECT_NO_THROW(image.LoadFromFile("D05.bmp"));
        EXPECT_EQ(Rendered(image, 2), PlainlyDrawn("D05.bmp", 2));
    }
}

TEST_F(DensityTest, WithoutTheFittingDrawingTheOtherDenseOneServes) {
    assets.Remove("closed@2x.bmp");
    image.LoadFromFile("closed.bmp");
    const QImage shown = Rendered(image, 2);
    EXPECT_EQ(shown, FileAsRgb32("closed@3x.bmp")
                         .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

TEST(DensePictureName, PutsTheDensityBeforeTheExtension) {
    EXPECT_EQ(DensePictureName("A01.bmp", 2), "A01@2x.bmp");
    EXPECT_EQ(DensePictureName("cards/no.BMP", 3), "cards/no@3x.BMP");
    EXPECT_EQ(DensePictureName("dir.d/closed", 2), "dir.d/closed@2x");
}

} // namespace
