// The help dialog and its text.

#include "help/bj102h.h"
#include "tests/support/fontfiles.h"
#include "tests/support/tableshortcuts.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

QStringList Lines() {
    return HelpText().split(QLatin1Char('\n'));
}

} // namespace

TEST(HelpText, HasSeventyFiveLinesInItsOutline) {
    const QStringList lines = Lines();
    ASSERT_EQ(lines.size(), 75);
    EXPECT_EQ(lines[0], "BLACK JACK Ver.1.02 by Tovrik");
    // The release date stands at the right.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("　　　　　")));
    EXPECT_TRUE(lines[1].trimmed().contains(QRegularExpression(QStringLiteral("\\d{4}年"))));
    struct Section {
        int line;
        const char* heading;
    };
    const Section sections[] = {
        {4, "1. はじめに"},
        {8, "2. 動作環境"},
        {13, "3. ファイル"},
        {17, "4. 遊び方"},
        {59, "5. ルール，機能について"},
        {65, "6. その他"},
        {72, "7. "},
    };
    for (const Section& s : sections)
        EXPECT_TRUE(lines[s.line - 1].startsWith(QString::fromUtf8(s.heading))) << s.line;
    for (int blank : {3, 7, 12, 16, 58, 64, 71})
        EXPECT_TRUE(lines[blank - 1].isEmpty()) << blank;
    // Eleven numbered points in "how to play".
    for (const char* point : {"（１）", "（２）", "（３）", "（４）", "（５）", "（６）", "（７）",
                              "（８）", "（９）", "（10）", "（11）"}) {
        const QString mark = QString::fromUtf8(point);
        const auto at = std::find_if(lines.begin() + 17, lines.begin() + 57,
                                     [&](const QString& l) { return l.startsWith(mark); });
        EXPECT_NE(at, lines.begin() + 57) << point;
    }
    // The addresses are on the last lines of their sections and point nowhere real.
    EXPECT_EQ(lines[62].trimmed(), "https://example.org/blackjack/");
    EXPECT_EQ(lines[69].trimmed(), "blackjack@example.org");
    // No tab or half-width space indents a line; the columns are held with full-width
    // spaces.
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QLatin1Char('\t'))) << line.toStdString();
        EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();
    }
}

// The release date is written once per version, by hand: the help, the metadata's release
// of this version, the changelog and the manual pages all give the same day.
TEST(HelpText, TheReleaseDateIsTheVersionsOwn) {
    const QRegularExpression helpDate(QStringLiteral("(\\d{4})年(\\d{1,2})月(\\d{1,2})日"));
    const QRegularExpressionMatch help = helpDate.match(Lines().value(1));
    ASSERT_TRUE(help.hasMatch());
    const QString date = QStringLiteral("%1-%2-%3")
                             .arg(help.captured(1))
                             .arg(help.captured(2).toInt(), 2, 10, QLatin1Char('0'))
                             .arg(help.captured(3).toInt(), 2, 10, QLatin1Char('0'));
    const auto read = [](const char* name) {
        QFile file(QStringLiteral(BJ_SOURCE_DIR "/packaging/") + QString::fromLatin1(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    EXPECT_TRUE(
        read("org.example.BlackJack.metainfo.xml")
            .contains(QStringLiteral("<release version=\"" BJ_VERSION "\" date=\"%1\"").arg(date)))
        << date.toStdString();
    // The changelog's newest entry is this version's, signed on that day.
    const QString changelog = read("changelog");
    EXPECT_TRUE(changelog.startsWith(QStringLiteral("blackjack (" BJ_VERSION ")")));
    const QRegularExpressionMatch signedOn =
        QRegularExpression(QStringLiteral("\n -- [^\n]*  \\w{3}, (\\d{1,2}) (\\w{3}) (\\d{4}) "))
            .match(changelog);
    ASSERT_TRUE(signedOn.hasMatch());
    EXPECT_EQ(
        QLocale::c()
            .toDate(signedOn.captured(1) + ' ' + signedOn.captured(2) + ' ' + signedOn.captured(3),
                    QStringLiteral("d MMM yyyy"))
            .toString(Qt::ISODate),
        date);
    for (const char* page : {"blackjack.6", "blackjack.ja.6"})
        EXPECT_TRUE(read(page).contains(
            QStringLiteral(".TH BLACKJACK 6 \"%1\" \"blackjack " BJ_VERSION "\"").arg(date)))
            << page;
}

class HelpDialog : public ::testing::Test {
protected:
    TForm3 form;
};

// The dialog is made at start-up but lays out its text only when it is first shown: a game
// whose help stays closed never loads the memo's face.
TEST(HelpDialogStartUp, TheMemosFaceAndTextWaitForTheFirstShow) {
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no /proc/self/maps to see the loaded faces in";
    if (!MappedFontFiles().isEmpty())
        GTEST_SKIP() << "this process has laid out text already: "
                     << MappedFontFiles().join(", ").toStdString();
    TForm3 form;
    QCoreApplication::processEvents();
    // Constructing may load the dialog's own face, not the memo's fixed-pitch one: that is
    // mapped only when the dialog shows.
    const QStringList constructed = MappedFontFiles();

    // What the memo holds the first time it is painted.
    struct FirstPaint : QObject {
        QPlainTextEdit* memo;
        std::optional<QString> text;
        explicit FirstPaint(QPlainTextEdit* m) : memo(m) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && !text)
                text = memo->toPlainText();
            return false;
        }
    } firstPaint(form.Memo1);
    form.Memo1->viewport()->installEventFilter(&firstPaint);
    form.show();
    EXPECT_EQ(form.Memo1->toPlainText(), HelpText());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY_WITH_TIMEOUT(firstPaint.text.has_value(), 5000);
    EXPECT_EQ(*firstPaint.text, HelpText());
    QStringList shown = MappedFontFiles();
    for (const QString& file : constructed)
        shown.removeAll(file);
    EXPECT_FALSE(shown.isEmpty()) << "faces mapped by constructing: "
                                  << constructed.join(", ").toStdString();
}

TEST_F(HelpDialog, IsLaidOutAsDesigned) {
    EXPECT_FALSE(form.isVisible());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), "ヘルプ");
    EXPECT_EQ(form.size(), QSize(434, 221));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.pos(), QPoint(95, 100));
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.font().pixelSize(), 12);

    QPlainTextEdit* memo = form.Memo1;
    EXPECT_EQ(memo->geometry(), QRect(8, 12, 417, 197));
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->font().pixelSize(), 12);
    EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(memo->document()->blockCount(), 75);
    EXPECT_EQ(memo->toPlainText(), HelpText());
}

TEST_F(HelpDialog, AScreenReaderFindsTheHelpTextByName) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* memo = QAccessible::queryAccessibleInterface(form.Memo1);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->text(QAccessible::Name), "ヘルプ");
    EXPECT_EQ(memo->text(QAccessible::Value), HelpText());
}

TEST_F(HelpDialog, TheFaceIsFixedPitchSoTheColumnsHold) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QFontMetrics metrics(form.Memo1->font());
    const int half = metrics.horizontalAdvance(QLatin1Char(' '));
    ASSERT_GT(half, 0);
    for (const QChar c : QStringLiteral("　あ漢（１）：ｶＯi0W.，"))
        EXPECT_EQ(metrics.horizontalAdvance(c) % half, 0) << int(c.unicode());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("　")), 2 * half);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("W")), half);
}

TEST_F(HelpDialog, EveryLineFitsTheMemoWithoutHorizontalScrolling) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QPlainTextEdit* memo = form.Memo1;
    const QFontMetrics metrics(memo->font());
    const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (const QString& line : Lines())
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);
    // The text is longer than the memo: the vertical bar scrolls it.
    EXPECT_GT(memo->verticalScrollBar()->maximum(), 0);
    // No line is wrapped by the memo itself.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        EXPECT_EQ(block.lineCount(), 1) << block.text().toStdString();
}

TEST_F(HelpDialog, TypingDoesNotChangeTheTextButTheTablesShortcutsStillWork) {
    TableShortcuts table;
    table.Show();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), form.Memo1);
    QTest::keyClicks(form.Memo1, QStringLiteral("abc"));
    QTest::keyClick(form.Memo1, Qt::Key_Delete);
    QTest::keyClick(form.Memo1, Qt::Key_Backspace);
    QTest::keyClick(form.Memo1, Qt::Key_Return);
    EXPECT_EQ(form.Memo1->toPlainText(), HelpText());
    // The reader moves through the text with the keyboard.
    QTest::keyClick(form.Memo1, Qt::Key_PageDown);
    EXPECT_GT(form.Memo1->textCursor().blockNumber(), 0);
    QTest::keyClick(form.Memo1, Qt::Key_F1);
    QTest::keyClick(form.Memo1, Qt::Key_F5);
    QTest::keyClick(form.Memo1, Qt::Key_F10);
    EXPECT_EQ(table.f1, 1);
    EXPECT_EQ(table.f5, 1);
    EXPECT_EQ(table.f10, 1);
}

TEST_F(HelpDialog, IsADialogThatEscapeHidesFromTheText) {
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Dialog);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Memo1->setFocus();
    QTest::keyClick(form.Memo1, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(HelpDialog, ItsCloseButtonOnlyHidesIt) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowModality(), Qt::NonModal);
    // The reader's place in the text is kept while the dialog is hidden.
    QTest::keyClick(form.Memo1, Qt::Key_PageDown);
    const int place = form.Memo1->textCursor().position();
    EXPECT_GT(place, 0);
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    form.show();
    EXPECT_EQ(form.Memo1->toPlainText(), HelpText());
    EXPECT_EQ(form.Memo1->textCursor().position(), place);
}
