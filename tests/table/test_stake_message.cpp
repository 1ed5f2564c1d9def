// A stake that is no number is reported as "'" + the text + "' は整数ではありません.". The
// text is the player's and may hold anything: overrides, embeddings and isolates left open,
// isolate ends of its own, right-to-left letters, line breaks. None of it may reorder the
// program's own words: the text goes into the message isolated, and the box shows the
// program's words in the order they are written, however long the text is.

#include "platform/errorbox.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QTextLayout>

namespace {

const QString kFsi(QChar(0x2068)), kPdi(QChar(0x2069));
const QString kRlo(QChar(0x202E)), kRle(QChar(0x202B)), kLri(QChar(0x2066)), kRli(QChar(0x2067));
const QString kOwnEnd = QStringLiteral("' は整数ではありません.");

struct Hostile {
    const char* name;
    QString text;
    // The message's characters outside every isolate: the program's words, and between
    // them what breaks the text into paragraphs, or the ellipsis of a shortened message.
    QString outside = "'" + kOwnEnd;
};

void PrintTo(const Hostile& c, std::ostream* os) {
    *os << c.name;
}

const Hostile kHostile[] = {
    {"Override", kRlo + "x21"},
    {"Embedding", kRle + "x21"},
    {"OpenRightToLeftIsolate", kRli + "x21"},
    {"OpenLeftToRightIsolate", kLri + "x21"},
    {"OpenIsolatesAndOverride", kLri + kRli + kRlo + "x21"},
    {"StrayIsolateEndThenOverride", "x" + kPdi + kRlo + "21"},
    {"StrayIsolateEndsThenOverride", kPdi + kPdi + kPdi + kRlo + "21"},
    {"HebrewLetters", "אב"},
    {"ArabicLettersAndDigits", "عدد ٣"},
    {"OverrideAfterALineBreak", "1\n" + kRlo + "21", "'\n" + kOwnEnd},
    {"RightToLeftLettersAfterALineBreak", "1\nאב", "'\n" + kOwnEnd},
    {"OverrideAfterAParagraphSeparator", "1" + QString(QChar(0x2029)) + kRlo + "21",
     "'" + QString(QChar(0x2029)) + kOwnEnd},
    {"OpenIsolateAcrossALineBreak", kRli + "1\n" + kPdi + kRlo + "2", "'\n" + kOwnEnd},
    {"ManyOverrides", (kRlo + "x").repeated(100)},
    {"DeeplyNestedIsolates", kRli.repeated(130) + kRlo + "x"}, // past the 125 levels kept
    // Shortened by the box, the cut going through the text and its isolates.
    {"LongOverride", kRlo + QString(400, u'9') + "x", "' … " + kOwnEnd},
    {"LongOpenIsolate", kRli + kRlo + QString(400, u'9'), "' … " + kOwnEnd},
    {"LongStrayIsolateEnds", kPdi.repeated(200) + kRlo + QString(200, u'9'), "' … " + kOwnEnd},
};

// The characters of text outside every isolate, marks left out; fails where an isolate
// ends where none began or runs over a paragraph break.
QString OutsideIsolates(const QString& text) {
    QString outside;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++depth;
            continue;
        case QChar::DirPDI:
            EXPECT_GT(depth, 0) << "an isolate ends at " << i << " where none began";
            depth = std::max(depth - 1, 0);
            continue;
        case QChar::DirB:
            EXPECT_EQ(depth, 0) << "an isolate runs over the paragraph break at " << i;
            break;
        default:
            break;
        }
        if (depth == 0)
            outside += c;
    }
    EXPECT_EQ(depth, 0) << "an isolate is left open at the end";
    return outside;
}

// Where the box's label draws the characters of a text, laid out as it paints plain text:
// line breaks as line separators, the direction of the whole taken from the text's first
// strong letter outside isolates, no wrapping.
class Drawn {
public:
    explicit Drawn(QString text) : layout_(text.replace(u'\n', QChar::LineSeparator)) {
        QTextOption option;
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        layout_.setTextOption(option);
        layout_.setFont(QApplication::font());
        layout_.beginLayout();
        for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine())
            line.setLineWidth(1e6);
        layout_.endLayout();
    }

    // The line of the character at pos and the x of its leading edge.
    std::pair<int, qreal> At(int pos) const {
        const QTextLine line = layout_.lineForTextPosition(pos);
        return {line.lineNumber(), line.cursorToX(pos)};
    }

private:
    QTextLayout layout_;
};

// What is out of order in the drawing of a message, or "": the program's words must be
// drawn as written, the opening quote first on its line, the end "' は整数ではありません."
// left to right after everything else on its line.
std::string Disorder(const QString& shown) {
    const Drawn drawn(shown);
    // (A position where the text changes direction stands for either side of the change:
    // only positions inside the program's words are read for their order.)
    const auto [firstLine, quoteLeft] = drawn.At(0);
    for (int i = 1; i < shown.size() && drawn.At(i).first == firstLine; ++i)
        if (drawn.At(i).second < quoteLeft)
            return "character " + std::to_string(i) + " is drawn left of the opening quote";

    // Inside the end the positions run left to right; the closing quote's right edge is
    // right of everything before it on its line.
    const int end = int(shown.size() - kOwnEnd.size());
    const int lastLine = drawn.At(end).first;
    for (int i = end + 1; i < shown.size(); ++i)
        if (drawn.At(i).first != lastLine || drawn.At(i).second >= drawn.At(i + 1).second)
            return "the program's words are turned around at " + std::to_string(i - end);
    const qreal closingRight = drawn.At(end + 1).second;
    for (int i = end - 1; i >= 0 && drawn.At(i).first == lastLine; --i)
        if (drawn.At(i).second > closingRight + 0.5)
            return "character " + std::to_string(i) + " is drawn right of the closing quote";
    return "";
}

class StakeMessage : public TableTest, public testing::WithParamInterface<Hostile> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
        OpenTable();
    }

    ErrorBoxCatcher boxes;
};

TEST_P(StakeMessage, KeepsTheProgramsWordsInTheirOrder) {
    const Hostile& c = GetParam();
    form->Edit1->setText(c.text);
    form->Edit1->setFocus();
    Key(Qt::Key_B, Qt::AltModifier);
    ASSERT_EQ(boxes.Count(), 1);
    const CaughtBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    const QString shown = box.text;

    // The text starts with the program's quote and the isolate, and ends with the isolate's
    // end and the program's words.
    EXPECT_TRUE(shown.startsWith("'" + kFsi));
    EXPECT_TRUE(shown.endsWith(kPdi + kOwnEnd));
    EXPECT_EQ(OutsideIsolates(shown), c.outside);
    // Shown whole, the text is all there, in order: only isolate marks are added.
    if (!c.outside.contains(u'…')) {
        static const QRegularExpression kIsolateMarks(QStringLiteral("[\\x{2066}-\\x{2069}]"));
        QString inside = shown.mid(1, shown.size() - 1 - kOwnEnd.size());
        EXPECT_EQ(inside.remove(kIsolateMarks), QString(c.text).remove(kIsolateMarks));
    }
    EXPECT_EQ(Disorder(shown), "");
}

INSTANTIATE_TEST_SUITE_P(Texts, StakeMessage, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// The check of the drawing sees the faults themselves: the message built without the
// isolate, as it once was, or with one that an isolate end of the text cuts short, is
// drawn with the program's words moved. (An isolate that runs over a paragraph break is
// seen by OutsideIsolates: the label paints a line break without ending the isolate, a
// text document or another program would end it.)
TEST(StakeMessageDrawing, SeesTheProgramsWordsMoved) {
    const std::pair<QString, std::string> faults[] = {
        {"'" + kRlo + "x21" + kOwnEnd, "turned around"},
        {"'" + QStringLiteral("אב") + kOwnEnd, "opening quote"},
        {"'" + kFsi + "x" + kPdi + kRlo + "21" + kPdi + kOwnEnd, "turned around"},
    };
    for (const auto& [message, seen] : faults) {
        const std::string disorder = Disorder(message);
        EXPECT_NE(disorder.find(seen), std::string::npos)
            << "seen: \"" << disorder << "\" in " << message.toStdString();
    }
    EXPECT_EQ(Disorder("'" + kFsi + kRlo + "x21" + kPdi + kOwnEnd), "");
}

} // namespace
