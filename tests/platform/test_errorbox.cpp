// The top-level error box: what it shows and that the program goes on after it.

#include "platform/boxtitle.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/messagedlg.h"
#include "rtl/rtl.h"
#include "tests/support/errorboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <string>

using rtl::Exception;
using rtl::StrToInt;

namespace {

class ErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        previousTitle_ = ApplicationTitle();
        SetApplicationTitle(QStringLiteral("BLACK JACK Ver.1.02 by Tovrik"));
    }
    void TearDown() override { SetApplicationTitle(previousTitle_); }

    ErrorBoxCatcher boxes;

private:
    QString previousTitle_;
};

TEST_F(ErrorBox, ShowsTheMessageWithAPeriodUnderTheApplicationTitle) {
    const bool succeeded = RunHandler([] { StrToInt("abc"); });
    EXPECT_FALSE(succeeded);
    ASSERT_EQ(boxes.Count(), 1);
    const CaughtBox& box = boxes.Boxes()[0];
    EXPECT_EQ(box.text, QStringLiteral("'\u2068abc\u2069' は整数ではありません."));
    EXPECT_EQ(box.caption, QStringLiteral("BLACK JACK Ver.1.02 by Tovrik"));
    EXPECT_EQ(box.icon, QMessageBox::Critical);
    EXPECT_EQ(box.standardButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(box.buttons.size(), 1);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.answer, box.buttons.value(0));
}

TEST_F(ErrorBox, PeriodIsAlwaysAppended) {
    const std::pair<std::string, QString> cases[] = {
        {"x", "x."},
        {"ends with a period.", "ends with a period.."},
        {"", "."},
        {"two\nlines", "two\nlines."}};
    QStringList expected;
    for (const auto& c : cases) {
        RunHandler([&] { throw Exception(c.first); });
        expected << c.second;
    }
    EXPECT_EQ(boxes.Messages(), expected);
}

TEST_F(ErrorBox, MessageIsPlainText) {
    RunHandler([] { throw Exception("'<b>x</b>&amp;' は整数ではありません"); });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].textFormat, Qt::PlainText);
    EXPECT_EQ(boxes.Messages(), QStringList{"'<b>x</b>&amp;' は整数ではありません."});
}

TEST_F(ErrorBox, LabelShowsTheTagsAsTyped) {
    // The label inside the box, as the player sees it, looked at while the box is open.
    boxes.SetAutoDismiss(false);
    QString labelText;
    Qt::TextFormat labelFormat = Qt::RichText;
    QObject probe;
    QTimer::singleShot(0, &probe, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            for (QLabel* label : box->findChildren<QLabel*>())
                if (label->text().contains(QLatin1String("<b>"))) {
                    labelText = label->text();
                    labelFormat = label->textFormat();
                }
        boxes.DismissOpen();
    });
    ShowErrorMessage(QStringLiteral("<b>x</b>"));
    EXPECT_EQ(labelText, QStringLiteral("<b>x</b>."));
    EXPECT_EQ(labelFormat, Qt::PlainText);
}

// A style that makes the text of message boxes selectable, as Qt's own styles do.
class SelectableMessageText : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MessageBox_TextInteractionFlags)
            return Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// The box's label as it is drawn, taken while the box is open.
QImage DrawnLabel(ErrorBoxCatcher& boxes, const std::function<void()>& fail) {
    boxes.SetAutoDismiss(false);
    QImage drawn;
    QObject probe;
    QTimer::singleShot(0, &probe, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                drawn = label->grab().toImage();
        boxes.DismissOpen();
    });
    RunHandler(fail);
    return drawn;
}

// The mean height of the ink in the first (or last) three columns that have any, from 0 at
// the top of all ink to 1 at its bottom: low for the opening quote, high for the period.
double InkHeightAtTheEdge(const QImage& image, bool left) {
    const QRgb paper = image.pixel(0, 0);
    const auto ink = [&](int x, int y) { return image.pixel(x, y) != paper; };
    int top = image.height(), bottom = -1, first = image.width(), last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ink(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                first = std::min(first, x);
                last = std::max(last, x);
            }
    if (bottom <= top)
        return -1;
    const int from = left ? first : last - 2;
    double sum = 0;
    int count = 0;
    for (int x = from; x < from + 3; ++x)
        for (int y = top; y <= bottom; ++y)
            if (ink(x, y)) {
                sum += y;
                ++count;
            }
    return (sum / count - top) / (bottom - top);
}

TEST_F(ErrorBox, RightToLeftLettersOfTheStakeLeaveTheMessageInItsOrder) {
    // Letters of a right-to-left script in the isolated stake. A label laid out as a
    // document (what a selectable text is) takes the direction of the whole from them even
    // inside the isolate: the message came out from the right, ". は整数ではありません 'בא'".
    const QString styleName = QApplication::style()->name();
    QApplication::setStyle(new SelectableMessageText(QStyleFactory::create(styleName)));
    const QImage drawn = DrawnLabel(boxes, [] { StrToInt("אב"); });
    QApplication::setStyle(QStyleFactory::create(styleName));
    ASSERT_EQ(boxes.Messages(), QStringList{"'\u2068אב\u2069' は整数ではありません."});
    ASSERT_FALSE(drawn.isNull());
    EXPECT_LT(InkHeightAtTheEdge(drawn, true), 0.5) << "the left end is not the opening quote";
    EXPECT_GT(InkHeightAtTheEdge(drawn, false), 0.5) << "the right end is not the period";
}

TEST_F(ErrorBox, NormalMessagesAreShownExactly) {
    // Up to 299 characters and the period: a stake of a few hundred digits is shown whole.
    for (int length : {1, 60, 200, 299}) {
        boxes.Clear();
        const std::string message(length, '7');
        RunHandler([&] { throw Exception(message); });
        EXPECT_EQ(boxes.Messages(), QStringList{QString::fromStdString(message) + "."}) << length;
    }
}

TEST_F(ErrorBox, OverlongMessageIsShortenedInTheMiddle) {
    // A megabyte pasted into the stake field.
    const std::string stake(1 << 20, '9');
    const bool succeeded = RunHandler([&] { StrToInt(stake); });
    EXPECT_FALSE(succeeded);
    ASSERT_EQ(boxes.Count(), 1);
    const QString text = boxes.Messages()[0];
    EXPECT_LE(text.size(), 320);
    EXPECT_TRUE(text.startsWith(QStringLiteral("'\u20689999999999"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("9999\u2069' は整数ではありません.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("…")));
}

TEST_F(ErrorBox, ShorteningKeepsTheOutsideTextIsolatedOnBothSides) {
    // The cut goes through the isolate of the text and through an isolate and an override
    // the text opens itself. Left as they were, the start's isolates would run on over the
    // ellipsis and the message's own words, with the override in them, and the PDIs of the
    // end would close nothing. Each side is closed in itself instead.
    const QString fsi(QChar(0x2068)), pdi(QChar(0x2069)), rli(QChar(0x2067)), rlo(QChar(0x202E));
    const std::string text = "\u202E\u2067" + std::string(500, '9');
    RunHandler([&] { StrToInt(text); });
    ASSERT_EQ(boxes.Count(), 1);
    // 140 characters of the start and of the end are kept: the end holds the program's 13
    // characters "' は整数ではありません." and the two PDIs of the isolates that close there.
    EXPECT_EQ(boxes.Messages()[0], "'" + fsi + rlo + rli + QString(136, u'9') + pdi + pdi + " … " +
                                       fsi + fsi + QString(125, u'9') + pdi + pdi +
                                       "' は整数ではありません.");
}

TEST_F(ErrorBox, ShorteningKeepsCharactersWhole) {
    // Characters beyond the basic plane take two UTF-16 units; none may be cut in half.
    for (int odd : {0, 1}) {
        boxes.Clear();
        std::string message(odd, 'a');
        for (int i = 0; i < 1000; ++i)
            message += "\xF0\x9F\x82\xA1"; // U+1F0A1, the ace of spades
        RunHandler([&] { throw Exception(message); });
        ASSERT_EQ(boxes.Count(), 1);
        const QString text = boxes.Messages()[0];
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i].isHighSurrogate()) {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1].isLowSurrogate()) << i;
                ++i;
            } else {
                ASSERT_FALSE(text[i].isLowSurrogate()) << i;
            }
        }
        EXPECT_TRUE(text.endsWith(QStringLiteral("\U0001F0A1.")));
    }
}

TEST_F(ErrorBox, ProgramGoesOnAfterTheBox) {
    int done = 0;
    const bool failed = RunHandler([&] {
        done = 1; // what the handler did before failing stays done
        throw Exception("x");
        done = 2;
    });
    EXPECT_FALSE(failed);
    EXPECT_EQ(done, 1);
    const bool succeeded = RunHandler([&] { done = 3; });
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(ErrorBox, AnyFailureIsShown) {
    RunHandler([] { throw std::runtime_error("runtime"); });
    RunHandler([] { throw 42; });
    RunHandler(std::function<void()>{}); // no handler at all
    ASSERT_EQ(boxes.Count(), 3);
    EXPECT_EQ(boxes.Messages()[0], QStringLiteral("runtime."));
    EXPECT_FALSE(boxes.Messages()[1].isEmpty());
    EXPECT_TRUE(boxes.Messages()[1].endsWith(QLatin1Char('.')));
    for (const CaughtBox& box : boxes.Boxes())
        EXPECT_EQ(box.icon, QMessageBox::Critical);
}

TEST_F(ErrorBox, ShowExceptionAndShowErrorMessageReturnAfterOk) {
    ShowException(Exception("ｷｰ BJ\\Money の作成に失敗しました"));
    ShowErrorMessage(QStringLiteral("direct"));
    EXPECT_EQ(boxes.Messages(), (QStringList{"ｷｰ BJ\\Money の作成に失敗しました.", "direct."}));
}

TEST_F(ErrorBox, InvalidUtf8InAMessageStillShows) {
    RunHandler([] { throw Exception("'\xff\xfe' は整数ではありません"); });
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Messages()[0].endsWith(QStringLiteral("' は整数ではありません.")));
}

// The warning question is a message box too: tests that drive it answer it through the
// same catcher, and can tell it from the error box.
TEST_F(ErrorBox, CatcherAnswersTheWarningQuestionAsAsked) {
    const std::pair<QString, ModalResult> answers[] = {
        {"はい(&Y)", mrYes}, {"いいえ", mrNo}, {"ｷｬﾝｾﾙ", mrCancel}, {"", mrCancel}};
    for (const auto& [caption, result] : answers) {
        boxes.Clear();
        if (!caption.isEmpty())
            boxes.SetAnswer(caption);
        else
            boxes.SetAnswer(QMessageBox::NoButton); // as the frame's close button
        EXPECT_EQ(MessageDlgWarning(QStringLiteral("?")), result) << caption.toStdString();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("警告"));
        EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning);
    }
    boxes.SetAnswer(QMessageBox::NoButton);
    RunHandler([] { throw Exception("x"); });
    EXPECT_EQ(boxes.Boxes().back().icon, QMessageBox::Critical);
}

// The size of the box that show() opens, taken once it is on the screen.
QSize ShownSize(ErrorBoxCatcher& boxes, const std::function<void()>& show) {
    boxes.SetAutoDismiss(false);
    QSize size;
    QObject probe;
    QTimer::singleShot(0, &probe, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            size = box->size();
        boxes.DismissOpen();
    });
    show();
    return size;
}

// What a frame needs for a whole title, worked out here rather than asked of the program:
// the title set bold (as most frames set it) in the system's title font or the
// application's font, whichever is wider, and beside it what openbox's default theme puts
// there, 107 px of icon, buttons and space at its 13 px lines.
int TitleNeeds(const QString& title) {
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    QFont application = QApplication::font();
    application.setBold(true);
    const QFontMetrics bold(application);
    return std::max(QFontMetrics(titleFont).horizontalAdvance(title),
                    bold.horizontalAdvance(title)) +
           107 * bold.height() / 13;
}

// A frame cuts a title that its box is too narrow for ("BLACK J…by Tovrik" under openbox):
// each box is as wide as its title needs, whatever its text, and no taller for it.
TEST_F(ErrorBox, EachBoxIsAsWideAsItsTitleNeeds) {
    const QString caption = ApplicationTitle();
    const QSize error = ShownSize(boxes, [] { ShowErrorMessage(QStringLiteral("x")); });
    EXPECT_GE(error.width(), TitleNeeds(caption));
    const QSize question = ShownSize(boxes, [] { MessageDlgWarning(QStringLiteral("x")); });
    EXPECT_GE(question.width(), TitleNeeds(QStringLiteral("警告")));
    const QSize notice = ShownSize(boxes, [] { MessageDlgInformation(QStringLiteral("x")); });
    EXPECT_GE(notice.width(), TitleNeeds(caption));

    // On a long title the bold and the regular weight differ by more than the frame's room
    // could hide, whatever the fonts: measured in the regular weight, its box is too narrow.
    SetApplicationTitle(QStringLiteral("BLACK JACK Ver.1.02 by Tovrik BLACK JACK Ver.1.02"));
    const QSize wide = ShownSize(boxes, [] { ShowErrorMessage(QStringLiteral("x")); });
    EXPECT_GE(wide.width(), TitleNeeds(ApplicationTitle()));
    SetApplicationTitle(caption);

    // The room for the title is no more than the title needs: a short title leaves the box
    // as wide as its text and buttons make it, and a wide title leaves it as high.
    SetApplicationTitle(QStringLiteral("B"));
    const QSize shortTitle = ShownSize(boxes, [] { ShowErrorMessage(QStringLiteral("x")); });
    EXPECT_LT(shortTitle.width(), error.width());
    EXPECT_EQ(shortTitle.height(), error.height());

    // A title wider than the screen would put the box's buttons off it.
    SetApplicationTitle(QString(2000, QLatin1Char('W')));
    const QSize overlong = ShownSize(boxes, [] { ShowErrorMessage(QStringLiteral("x")); });
    EXPECT_LE(overlong.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    EXPECT_GT(overlong.width(), error.width());
}

// The room beside the title holds what openbox's default theme puts there: 107 px of icon,
// buttons and space at its 13 px lines.
TEST_F(ErrorBox, TheTitleBarWidthLeavesRoomForTheFramesButtons) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const QString caption = ApplicationTitle();
    EXPECT_GE(TitleBarWidth(caption) - metrics.horizontalAdvance(caption),
              107 * metrics.height() / 13);
}

// Windows gives message boxes, their labels and push buttons fonts of their own, the
// system's message font (under Wine a serif): the boxes are in the design's face at its
// size, as the dialogs are. The theme's class fonts are put in by hand here, as the Windows
// platform puts them in at start-up and again at every change of the system's fonts.
TEST_F(ErrorBox, TheBoxesTextsAndButtonsAreInTheDesignFace) {
    QFont system(QStringLiteral("Serif"));
    system.setPointSize(17);
    system.setItalic(true);
    for (const char* className : {"QMessageBox", "QLabel", "QPushButton", "QAbstractButton"})
        QApplication::setFont(system, className);
    const struct {
        const char* name;
        std::function<void()> show;
    } cases[] = {
        {"error box", [] { ShowErrorMessage(QStringLiteral("x")); }},
        {"warning question", [] { MessageDlgWarning(QStringLiteral("x")); }},
        {"notice", [] { MessageDlgInformation(QStringLiteral("x")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.SetAutoDismiss(false);
        QStringList wrong;
        int seen = 0;
        QObject probe;
        QTimer::singleShot(0, &probe, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                QList<QWidget*> parts;
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        parts << label;
                for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                    parts << button;
                for (QWidget* part : parts) {
                    ++seen;
                    const QFont font = part->font();
                    if (font.family() != InstalledFamily(kProportionalGothic) ||
                        font.pixelSize() != 12 || font.bold() || font.italic())
                        wrong << part->metaObject()->className() + QStringLiteral(": ") +
                                     font.toString();
                }
            }
            boxes.DismissOpen();
        });
        c.show();
        EXPECT_GE(seen, 2) << "the text and a button";
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QLatin1Char('\n')).toStdString();
    }
    // A font for the whole application takes the class fonts away again.
    QApplication::setFont(QApplication::font());
}

} // namespace
