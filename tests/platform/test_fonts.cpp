// The design's Japanese faces resolve to installed families that have the glyphs, so that
// the table shows Japanese text instead of empty boxes.

#include "platform/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every Japanese text the program shows uses these kinds of characters: kanji, kana,
// half-width katakana, full-width forms.
const QString kJapanese =
    QStringLiteral("記録をクリアしてもいいですか？　ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞｷｬﾝｾﾙ最高記録ＭＳ");

void ExpectRenders(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (const QChar c : kJapanese)
        EXPECT_TRUE(raw.supportsCharacter(c))
            << "U+" << std::hex << int(c.unicode()) << " not in " << raw.familyName().toStdString();
}

TEST(Fonts, ProportionalGothicIsIpaPGothic) {
    const QFont font = DesignFont(kProportionalGothic, 12, false);
    const QFontInfo info(font);
    EXPECT_TRUE(QStringList({"IPAPGothic", "IPA Pゴシック"}).contains(info.family()))
        << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 12);
    EXPECT_FALSE(info.bold());
    EXPECT_FALSE(info.fixedPitch());
    ExpectRenders(font);
}

TEST(Fonts, FixedGothicIsIpaGothic) {
    const QFont font = DesignFont(kFixedGothic, 12, false);
    const QFontInfo info(font);
    EXPECT_TRUE(QStringList({"IPAGothic", "IPAゴシック"}).contains(info.family()))
        << info.family().toStdString();
    EXPECT_EQ(info.pixelSize(), 12);
    ExpectRenders(font);
    // Fixed pitch indeed: the help text's columns line up.
    const QFontMetrics metrics(font);
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("MMMM"));
}

TEST(Fonts, SizeAndWeightOfTheDesign) {
    const struct {
        const char* face;
        int pixels;
        bool bold;
    } cases[] = {{kProportionalGothic, 13, true},
                 {kProportionalGothic, 21, true},
                 {kProportionalGothic, 15, false},
                 {kFixedGothic, 12, true}};
    for (const auto& c : cases) {
        const QFont font = DesignFont(c.face, c.pixels, c.bold);
        const QFontInfo info(font);
        EXPECT_EQ(info.pixelSize(), c.pixels) << c.face << " " << c.pixels;
        EXPECT_EQ(info.bold(), c.bold) << c.face << " " << c.pixels;
        EXPECT_EQ(font.weight(), c.bold ? QFont::Bold : QFont::Normal);
    }
}

int Ink(const QFont& font, const QString& text) {
    QImage canvas(300, 40, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(4, 30, text);
    painter.end();
    int ink = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            ink += 255 - qGray(canvas.pixel(x, y));
    return ink;
}

TEST(Fonts, BoldIsDrawnBold) {
    // No bold face is installed for the IPA families: Qt must embolden the regular one,
    // not ignore the weight.
    const QString text = QStringLiteral("BLACK JACK 最高記録");
    const int regular = Ink(DesignFont(kProportionalGothic, 13, false), text);
    const int bold = Ink(DesignFont(kProportionalGothic, 13, true), text);
    EXPECT_GT(bold, regular * 11 / 10) << bold << " vs " << regular;
}

// The design faces are not installed here: each is asked for by the installed family's own
// name, which Qt finds at once, and the font asked for is the font drawn.
TEST(Fonts, DesignFacesAskForAnInstalledFamilyByItsName) {
    const QStringList installed = QFontDatabase::families();
    for (const char* face : {kProportionalGothic, kFixedGothic}) {
        const QFont font = DesignFont(face, 12, false);
        EXPECT_TRUE(installed.contains(font.family()))
            << face << ": " << font.family().toStdString();
        EXPECT_EQ(font.family(), InstalledFamily(face)) << face;
        EXPECT_EQ(QFontInfo(font).family(), font.family()) << face;
    }
    EXPECT_NE(InstalledFamily(kProportionalGothic), InstalledFamily(kFixedGothic));
}

// Controls with no font of their own draw in the table's face at the table's size.
TEST(Fonts, TheApplicationFontIsTheTablesFace) {
    const QFont table = DesignFont(kProportionalGothic, 12, false);
    const QFont application = QGuiApplication::font();
    EXPECT_EQ(application.family(), table.family());
    EXPECT_EQ(application.pixelSize(), 12);
    EXPECT_EQ(application.weight(), QFont::Normal);
    EXPECT_EQ(QFontInfo(application).family(), QFontInfo(table).family());
}

TEST(Fonts, MappingTwiceAddsNothing) {
    const QStringList before = QFont::substitutes(QString::fromUtf8(kProportionalGothic));
    MapJapaneseFonts();
    MapJapaneseFonts();
    EXPECT_EQ(QFont::substitutes(QString::fromUtf8(kProportionalGothic)), before);
    // The English name first, as Windows outside Japan names the face, then the free
    // metric-compatible faces.
    EXPECT_EQ(before.value(0).toLower(), QStringLiteral("ms pgothic"));
    EXPECT_EQ(before.value(1).toLower(), QStringLiteral("ipapgothic"));
    const QStringList fixed = QFont::substitutes(QString::fromUtf8(kFixedGothic));
    EXPECT_EQ(fixed.value(0).toLower(), QStringLiteral("ms gothic"));
    EXPECT_EQ(fixed.value(1).toLower(), QStringLiteral("ipagothic"));
}

} // namespace

// The design faces on every kind of system, from the families it lists: the Japanese names
// on a Japanese Windows, the English names elsewhere, the faces every Japanese-capable
// Windows has where the MS Gothic fonts are not installed, the free stand-ins on Linux, and
// the face's own name (Qt's fallback) with none of them.
TEST(Fonts, DesignFacesResolveOnEverySystem) {
    const QStringList common{"Arial", "Segoe UI", "Tahoma", "Courier New"};
    const QString proportional = QString::fromUtf8(kProportionalGothic);
    const QString fixed = QString::fromUtf8(kFixedGothic);
    // clang-format off
    const struct {
        const char* system;
        QString proportional;
        QString fixed;
        QStringList families;
    } cases[] = {
        // the system, the proportional face and the fixed one; the families it has
        {"Japanese Windows",                        "ＭＳ Ｐゴシック", "ＭＳ ゴシック",
            common + QStringList{"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS PGothic", "MS Gothic", "Yu Gothic UI", "Meiryo UI", "Meiryo"}},
        {"English Windows with the Japanese fonts", "MS PGothic",      "MS Gothic",
            common + QStringList{"MS PGothic", "MS Gothic", "Yu Gothic UI", "Meiryo"}},
        {"the English names in another case",       "ms pgothic",      "MS GOTHIC",
            common + QStringList{"ms pgothic", "MS GOTHIC"}},
        {"Windows 11 without MS Gothic",            "Yu Gothic UI",    "Yu Gothic UI",
            common + QStringList{"Meiryo", "Meiryo UI", "Yu Gothic", "Yu Gothic UI"}},
        {"Windows with Meiryo only",                "Meiryo UI",       "Meiryo UI",
            common + QStringList{"Meiryo", "Meiryo UI"}},
        {"Meiryo alone",                            "Meiryo",          "Meiryo",
            common + QStringList{"Meiryo"}},
        {"Debian with the IPA fonts",               "IPAPGothic",      "IPAGothic",
            QStringList{"DejaVu Sans", "IPAGothic", "IPAPGothic", "Noto Sans CJK JP"}},
        {"no Japanese face",                        proportional,      fixed,
            common},
        {"no families at all",                      proportional,      fixed,
            QStringList{}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(ResolveFamily(kProportionalGothic, c.families).toStdString(),
                  c.proportional.toStdString());
        EXPECT_EQ(ResolveFamily(kFixedGothic, c.families).toStdString(), c.fixed.toStdString());
    }
}
