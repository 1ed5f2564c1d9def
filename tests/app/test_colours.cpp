// The three windows under the default, a dark and a high-contrast desktop palette: every
// text stands out from its own background, and the design's colours are the game's
// whatever the theme. Measured on the rendered pixels, not on the palettes the code sets.

#include "app/startup.h"
#include "help/bj102h.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "record/regini.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/assetfolder.h"
#include "tests/support/testclock/testclock.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

double Luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A text's own background is the commonest colour of its area, and the text the colour
// that stands out most from it: the core of a stroke, where the glyph covers a whole pixel.
struct Measured {
    QRgb text = 0;
    QRgb background = 0;
    double contrast = 1;
};

Measured Measure(const QImage& image, const QRect& area) {
    std::map<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xff000000];
    Measured m;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            most = count;
            m.background = colour;
        }
    for (const auto& [colour, count] : counts)
        if (const double c = Contrast(colour, m.background); c > m.contrast) {
            m.contrast = c;
            m.text = colour;
        }
    return m;
}

std::string Hex(QRgb c) {
    return QColor(c).name().toStdString();
}

// The desktop palettes the game meets: the style's own, a dark one like qt6ct's "darker",
// and a high-contrast one, light text on black.
QPalette ThemePalette(const std::string& theme) {
    QPalette palette = QApplication::style()->standardPalette();
    if (theme == "dark") {
        palette.setColor(QPalette::Window, QColor(53, 53, 53));
        palette.setColor(QPalette::WindowText, QColor(238, 238, 238));
        palette.setColor(QPalette::Base, QColor(42, 42, 42));
        palette.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
        palette.setColor(QPalette::Text, QColor(238, 238, 238));
        palette.setColor(QPalette::Button, QColor(53, 53, 53));
        palette.setColor(QPalette::ButtonText, QColor(238, 238, 238));
        palette.setColor(QPalette::Light, QColor(90, 90, 90));
        palette.setColor(QPalette::Dark, QColor(35, 35, 35));
        palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
        palette.setColor(QPalette::HighlightedText, QColor(0, 0, 0));
        palette.setColor(QPalette::Disabled, QPalette::Text, QColor(110, 110, 110));
        palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(110, 110, 110));
    } else if (theme == "high-contrast") {
        for (auto role :
             {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
              QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark, QPalette::Shadow})
            palette.setColor(role, Qt::black);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, Qt::white);
        palette.setColor(QPalette::Highlight, QColor(0, 255, 255));
        palette.setColor(QPalette::HighlightedText, Qt::black);
    }
    return palette;
}

class Colours : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        // The caret stays put: two renderings differ in nothing but their colours.
        QApplication::setCursorFlashTime(0);
        QFile::remove(TRegIniFile(kRecordRoot).FileName());
        Start(GetParam());
    }
    void TearDown() override {
        DestroyForms();
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    void Start(const std::string& theme) {
        DestroyForms();
        GameState = TGameState{};
        QApplication::setPalette(ThemePalette(theme));
        StartBlackJack(clock);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        Form1->Edit1->setText("125");
        Form1->Edit1->deselect();
    }

    // Every text of a window, by name, with the part of the rendering it lies in.
    struct Text {
        std::string name;
        QRect area;
    };

    // The table's labels, visible buttons and the stake field as shown, then the stake
    // field with its text selected, over the whole field so that the selection is the
    // background.
    std::vector<std::pair<Text, QImage>> TableTexts() {
        std::vector<std::pair<Text, QImage>> texts;
        const QImage table = Form1->TableArea->grab().toImage();
        for (QWidget* child : Form1->TableArea->findChildren<QWidget*>()) {
            if (!child->isVisible())
                continue;
            const QRect area = child->geometry();
            if (auto* label = qobject_cast<QLabel*>(child); label && !label->text().isEmpty())
                texts.push_back({{label->objectName().toStdString(), area}, table});
            else if (qobject_cast<QAbstractButton*>(child) || child == Form1->Edit1)
                // Inside the frame and the bevel.
                texts.push_back(
                    {{child->objectName().toStdString(), area.adjusted(3, 3, -3, -3)}, table});
        }
        Form1->Edit1->setText("88888888888888");
        Form1->Edit1->selectAll();
        texts.push_back({{"Edit1 selected", Form1->Edit1->geometry().adjusted(4, 4, -4, -4)},
                         Form1->TableArea->grab().toImage()});
        return texts;
    }

    std::vector<std::pair<Text, QImage>> RecordTexts() {
        Form2->show();
        const QImage dialog = Form2->grab().toImage();
        std::vector<std::pair<Text, QImage>> texts;
        const std::pair<QLabel*, const char*> labels[] = {
            {Form2->Label1, "Label1"},  {Form2->Label2, "Label2"}, {Form2->Label3, "Label3"},
            {Form2->Label4, "Label4"},  {Form2->Label5, "Label5"}, {Form2->Label6, "Label6"},
            {Form2->Label7, "Label7"},  {Form2->Label8, "Label8"}, {Form2->Label9, "Label9"},
            {Form2->Label10, "Label10"}};
        for (const auto& [label, name] : labels)
            texts.push_back({{std::string("record ") + name, label->geometry()}, dialog});
        return texts;
    }

    // The help text's first line, a full one, plain and selected (the selection then
    // covers it all, and is its background).
    std::vector<std::pair<Text, QImage>> HelpTexts() {
        Form3->show();
        QWidget* viewport = Form3->Memo1->viewport();
        const QRect line = Form3->Memo1->cursorRect(QTextCursor(Form3->Memo1->document()));
        const QRect area(line.right() + 2, line.top(), 140, line.height());
        std::vector<std::pair<Text, QImage>> texts;
        texts.push_back({{"Memo1", area}, viewport->grab().toImage()});
        Form3->Memo1->selectAll();
        texts.push_back({{"Memo1 selected", area}, viewport->grab().toImage()});
        return texts;
    }

    AssetFolder assets;
    TestClock clock;
};

// The red note of the record dialog is the design's red on the dialog's face: its own
// contrast, 3.5:1, is below 4.5:1 under any theme, and it is held to that.
double Required(const std::string& name) {
    if (name == "record Label9" || name == "record Label10")
        return Contrast(qRgb(255, 0, 0), qRgb(239, 239, 239)) - 0.05;
    return 4.5;
}

TEST_P(Colours, EveryTextOfTheThreeWindowsStandsOutFromItsBackground) {
    std::vector<std::pair<Colours::Text, QImage>> texts = TableTexts();
    for (auto& text : RecordTexts())
        texts.push_back(std::move(text));
    for (auto& text : HelpTexts())
        texts.push_back(std::move(text));
    ASSERT_GT(texts.size(), 20u);
    for (const auto& [text, image] : texts) {
        const Measured m = Measure(image, text.area);
        EXPECT_GE(m.contrast, Required(text.name))
            << text.name << ": " << Hex(m.text) << " on " << Hex(m.background);
    }
}

TEST_P(Colours, TheWindowsLookAsTheDesignHasThemWhateverTheTheme) {
    const auto render = [] {
        Form2->show();
        Form3->show();
        return std::vector<QImage>{Form1->TableArea->grab().toImage(), Form2->grab().toImage(),
                                   Form3->Memo1->viewport()->grab().toImage()};
    };
    const std::vector<QImage> themed = render();
    Start("default");
    const std::vector<QImage> plain = render();
    const char* const names[] = {"table", "record dialog", "help text"};
    for (size_t i = 0; i < themed.size(); ++i)
        EXPECT_TRUE(themed[i] == plain[i]) << names[i];
}

INSTANTIATE_TEST_SUITE_P(Themes, Colours, ::testing::Values("default", "dark", "high-contrast"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
