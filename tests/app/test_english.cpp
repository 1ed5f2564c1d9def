// The game in English: which language the real windows show under which environment, and,
// under English, every window, box and piece of news free of Japanese, every text whole in
// its control, and the English help readable to its end. The tests run at the display scale
// the process was started with (QT_SCALE_FACTOR: tests/app/CMakeLists.txt runs them at 1, 1.5
// and 2).

#include "app/startup.h"
#include "help/bj102h.h"
#include "platform/translation.h"
#include "record/bj102d.h"
#include "record/settings.h"
#include "rules/gamestate.h"
#include "table/advisor.h"
#include "table/bj102.h"
#include "table/statswindow.h"
#include "table/strategypage.h"
#include "tests/support/assetfolder.h"
#include "tests/support/contextmenu.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/savedenvironment.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/testclock/testclock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace {

bool IsJapanese(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x3000 && u <= 0x30FF) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF);
}

bool HasJapanese(const QString& text) {
    return std::any_of(text.begin(), text.end(), IsJapanese);
}

// Every text of a window that a player sees or hears: its title, its controls' texts, names
// and descriptions, its menus and their items, its tabs, the cells and headings of its tables
// with what a screen reader reads of them. The one item that names Japanese in its own script
// is left out.
QStringList TextsOf(QWidget* window) {
    QStringList texts;
    const auto add = [&texts](const QObject* where, const QString& text) {
        if (!text.isEmpty())
            texts << where->objectName() + QStringLiteral(": ") + text;
    };
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        add(widget, widget->windowTitle());
        add(widget, widget->accessibleName());
        add(widget, widget->accessibleDescription());
        if (auto* label = qobject_cast<QLabel*>(widget))
            add(widget, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            add(widget, button->text());
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            add(widget, edit->text());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
            add(widget, memo->toPlainText());
        if (auto* menu = qobject_cast<QMenu*>(widget))
            add(widget, menu->title());
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                add(widget, tabs->tabText(i));
                add(widget, tabs->accessibleTabName(i));
            }
        if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            const auto addItem = [&](const QTableWidgetItem* item) {
                if (!item)
                    return;
                add(widget, item->text());
                add(widget, item->data(Qt::AccessibleTextRole).toString());
            };
            for (int row = 0; row < table->rowCount(); ++row) {
                addItem(table->verticalHeaderItem(row));
                for (int column = 0; column < table->columnCount(); ++column)
                    addItem(table->item(row, column));
            }
            for (int column = 0; column < table->columnCount(); ++column)
                addItem(table->horizontalHeaderItem(column));
        }
        for (QAction* action : widget->actions())
            if (action->objectName() != QLatin1String("Japanese1"))
                add(action, action->text());
    }
    return texts;
}

QStringList JapaneseIn(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts)
        if (HasJapanese(text))
            found << text;
    return found;
}

// The texts of a window wider than their controls: each line of a label against the label's
// room (a label that wraps: its lines' height), a button's caption against the button, a
// tab's against the tab, a table's headings and cells against their sections; and a control
// with a text that reaches out of a control it is on.
QStringList Clipped(QWidget* window) {
    QStringList clipped;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(window))
            continue;
        const QFontMetrics metrics(widget->font());
        const auto cut = [&](const QString& text) {
            clipped << widget->objectName() + QStringLiteral(": ") + text;
        };
        const bool hasText = qobject_cast<QLabel*>(widget) ||
                             qobject_cast<QAbstractButton*>(widget) ||
                             qobject_cast<QTabBar*>(widget) || qobject_cast<QTableWidget*>(widget);
        // Inside each control it is on, up to the window.
        if (hasText)
            for (QWidget* on = widget->parentWidget(); on; on = on->parentWidget()) {
                if (!on->rect().contains(QRect(widget->mapTo(on, QPoint(0, 0)), widget->size())))
                    cut(QStringLiteral("out of ") + on->objectName());
                if (on == window)
                    break;
            }
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    cut(label->text());
                continue;
            }
            for (const QString& line : label->text().split(QLatin1Char('\n')))
                if (metrics.horizontalAdvance(line) > label->contentsRect().width())
                    cut(line);
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            QString caption = button->text();
            caption.remove(QLatin1Char('&'));
            if (metrics.horizontalAdvance(caption) > button->width() - 4)
                cut(caption);
        } else if (auto* tabs = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (metrics.horizontalAdvance(tabs->tabText(i)) > tabs->tabRect(i).width() - 4)
                    cut(tabs->tabText(i));
        } else if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            const QFontMetrics headingMetrics(table->verticalHeader()->font());
            const int headingRoom = table->verticalHeader()->width() - 4;
            for (int row = 0; row < table->rowCount(); ++row) {
                if (table->isRowHidden(row))
                    continue;
                const QTableWidgetItem* heading = table->verticalHeaderItem(row);
                if (heading && headingMetrics.horizontalAdvance(heading->text()) > headingRoom)
                    cut(heading->text());
                for (int column = 0; column < table->columnCount(); ++column) {
                    const QTableWidgetItem* item = table->item(row, column);
                    if (item && QFontMetrics(item->font()).horizontalAdvance(item->text()) >
                                    table->columnWidth(column) - 2)
                        cut(item->text());
                }
            }
        }
    }
    return clipped;
}

// The display-language variables, set for one case and put back after.
class LanguageEnvironment {
public:
    LanguageEnvironment() {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            qunsetenv(name);
    }
    void Set(const char* name, const char* value) { qputenv(name, value); }

private:
    const SavedEnvironment saved_{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
};

class EnglishTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyForms();
        CurrentSettings() = GameSettings{};
        InstallLanguage(ProgramLanguage::Japanese);
    }

    // Starts the game as the program does, under the environment as it is then.
    void Start() {
        GameState = TGameState{};
        StartBlackJack(clock);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    void StartInEnglish() {
        environment.Set("LANG", "en_GB.UTF-8");
        Start();
        ASSERT_EQ(InstalledLanguage(), ProgramLanguage::English);
    }

    void Click(QAbstractButton* button) {
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void RunTimers() {
        while (const auto due = clock.NextDue())
            clock.Advance(*due - clock.Now());
    }

    LanguageEnvironment environment;
    StoreFolder store;
    AssetFolder assets;
    TestClock clock{40'000'000};
};

// The suite is named after the scale it runs at (tests/app/CMakeLists.txt).
using BJ_ENGLISH_SUITE = EnglishTest;

TEST_F(BJ_ENGLISH_SUITE, TheDisplayLanguageDecidesTheLanguageOfTheWindows) {
    struct Case {
        std::vector<std::pair<const char*, const char*>> variables;
        bool english;
    };
    const Case cases[] = {
        {{}, false},
        {{{"LANG", "ja_JP.UTF-8"}}, false},
        {{{"LANG", "en_US.UTF-8"}}, true},
        {{{"LANG", "de_DE.UTF-8"}}, true},
        {{{"LANG", "fr_FR"}}, true},
        {{{"LANG", "C"}}, false},
        {{{"LANG", "POSIX"}}, false},
        {{{"LANG", "C.UTF-8"}}, false},
        {{{"LANG", "xx_QQ.UTF-8"}}, true}, // a language no one knows
        {{{"LANG", "@@@ broken"}}, true},  // not a locale name at all
        {{{"LANG", "jap"}}, true},         // not Japanese, though it starts alike
        {{{"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US.UTF-8"}}, false},
        {{{"LC_MESSAGES", "de_DE.UTF-8"}, {"LANG", "ja_JP.UTF-8"}}, true},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, true},
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, false},
        {{{"LANGUAGE", "ja"}, {"LC_ALL", "en_US.UTF-8"}}, false},
        {{{"LANGUAGE", "fr:ja"}, {"LANG", "ja_JP.UTF-8"}}, true},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, true},
    };
    for (const Case& c : cases) {
        std::string shown;
        LanguageEnvironment scoped;
        for (const auto& [name, value] : c.variables) {
            scoped.Set(name, value);
            shown += std::string(name) + "=" + value + " ";
        }
        SCOPED_TRACE(shown);
        Start();
        EXPECT_EQ(Form1->KG1->title().toStdString(), c.english ? "&Game" : "ゲーム(&G)");
        EXPECT_EQ(Form2->windowTitle().toStdString(), c.english ? "Record" : "記録");
        DestroyForms();
    }
}

TEST_F(BJ_ENGLISH_SUITE, TheChoiceInTheMenuIsKeptAndOverridesTheDisplayLanguage) {
    environment.Set("LANG", "ja_JP.UTF-8");
    Start();
    ASSERT_EQ(InstalledLanguage(), ProgramLanguage::Japanese);
    EXPECT_TRUE(Form1->Automatic1->isChecked());
    EXPECT_EQ(Form1->Japanese1->text().toStdString(), "日本語");
    EXPECT_EQ(Form1->English1->text().toStdString(), "English");
    {
        ErrorBoxCatcher boxes;
        Form1->English1->trigger();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Messages().front().toStdString(), "言語は次に起動したときから変わります。");
    }
    EXPECT_TRUE(Form1->English1->isChecked());
    EXPECT_EQ(ReadSettings().settings.language, LanguageChoice::English);
    DestroyForms();

    // The next start.
    CurrentSettings() = ReadSettings().settings;
    Start();
    EXPECT_EQ(Form1->KG1->title().toStdString(), "&Game");
    EXPECT_TRUE(Form1->English1->isChecked());
    {
        ErrorBoxCatcher boxes;
        Form1->Japanese1->trigger();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Messages().front().toStdString(),
                  "The language changes the next time the game starts.");
    }
    DestroyForms();
    CurrentSettings() = ReadSettings().settings;
    environment.Set("LANG", "en_US.UTF-8");
    Start();
    EXPECT_EQ(Form1->KG1->title().toStdString(), "ゲーム(&G)");
}

TEST_F(BJ_ENGLISH_SUITE, AWholeGameShowsAndSaysNoJapaneseAndNoTextIsCut) {
    StartInEnglish();
    QStringList seen;
    QStringList clipped;
    const auto look = [&] {
        // As the player sees it: the windows laid out again, the queued news told.
        QCoreApplication::processEvents();
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            seen << TextsOf(window);
            clipped << Clipped(window);
        }
    };
    // The advisor, the statistics, the record and the help beside the table.
    Form1->Advice1->trigger();
    Form1->Stats1->trigger();
    Form1->Best1->trigger();
    Form1->KH2->trigger();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    look();

    // A hand by mouse: a stake on the keypad, a hit, STAND, the result, NEXT.
    Click(Form1->Button6);
    Click(Form1->Button5);
    Click(Form1->Button5);
    Click(Form1->Button1);
    look();
    RunTimers();
    look();
    // What a screen reader hears: the cards by name, where the hand stands.
    QTRY_VERIFY(Form1->News1->accessibleName().contains(QStringLiteral("Player card 2, ")));
    EXPECT_TRUE(Form1->News1->accessibleName().contains(QStringLiteral(" of ")))
        << Form1->News1->accessibleName().toStdString();
    const QString stage = Form1->TableArea->accessibleName();
    EXPECT_TRUE(stage == QStringLiteral("Table, H for HIT, S for STAND") ||
                stage == QStringLiteral("Table, S for STAND"))
        << stage.toStdString();
    Click(Form1->Button2);
    look();
    Click(Form1->Button3);
    look();
    RunTimers();
    look();
    QTRY_VERIFY(Form1->News1->accessibleName().contains(QStringLiteral("Money ")));
    EXPECT_TRUE(Form1->News1->accessibleName().contains(QStringLiteral(" yen")))
        << Form1->News1->accessibleName().toStdString();
    Click(Form1->Button4);
    look();
    QTRY_COMPARE(Form1->TableArea->accessibleName(),
                 QStringLiteral("Table, enter a stake, then BET"));
    // A hand by keyboard: the stake typed, Enter, then S and N.
    Form1->Edit1->setFocus();
    QTest::keyClicks(Form1->Edit1, QStringLiteral("50"));
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    RunTimers();
    look();
    QTest::keyClick(Form1, Qt::Key_S);
    RunTimers();
    look();
    if (Form1->Button4->isVisible())
        QTest::keyClick(Form1, Qt::Key_N);
    look();
    // The advisor's strategy chart, for each number of cards held.
    TAdvisor* advisor = Form1->Advisor();
    ASSERT_NE(advisor, nullptr);
    advisor->ShowPage(1);
    for (int cards = strategy::kFewestCards; cards <= strategy::kMostCards; ++cards) {
        advisor->Page2->ShowCards(cards);
        look();
    }
    advisor->ShowPage(0);
    // The game over, with the whole bankroll lost or won.
    GameState.Money = 0;
    Form1->Repeat1->trigger();
    look();

    seen.removeDuplicates();
    clipped.removeDuplicates();
    EXPECT_TRUE(JapaneseIn(seen).isEmpty()) << JapaneseIn(seen).join('\n').toStdString();
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join('\n').toStdString();
    // The menus are the table's children: their items were among the texts seen.
    EXPECT_TRUE(seen.contains(QStringLiteral("Sound1: S&ound effects")));
    EXPECT_TRUE(seen.contains(QStringLiteral("Language1: &Language")));
    // The statistics and the trainer were seen with figures and a grade in them.
    EXPECT_FALSE(seen.filter(QStringLiteral("Identity1: This game: Actual ")).isEmpty());
    EXPECT_FALSE(seen.filter(QRegularExpression(QStringLiteral(
                                 "^Label4: (HIT|STAND) was (the best move|better by)")))
                     .isEmpty());
    EXPECT_FALSE(seen.filter(QStringLiteral("Grid1: Soft 21, face-up card A: ")).isEmpty());
}

// The statistics store's problems in English, each file or folder it names isolated from the
// words around it (FSI ... PDI), whole in the window.
TEST_F(BJ_ENGLISH_SUITE, TheStatisticsStoresProblemsSpeakEnglishAndIsolateTheirPaths) {
    struct Case {
        const char* name;
        bool damaged; // a store of another kind; else a plain file where its folder should be
        const char* expected; // %1: the statistics' folder
    };
    const Case cases[] = {
        {"damaged", true,
         "The saved statistics were damaged: they were moved to \u201c\u2068%1/"
         "statistics.ini.damaged\u2069\u201d and counting starts again from zero. The record "
         "(the best money) is kept."},
        {"unwritable", false,
         "The statistics could not be saved (cannot make the folder \u2068%1\u2069). You can "
         "go on playing."},
    };
    const SavedEnvironment saved{"XDG_STATE_HOME"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir state;
        qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
        const QString folder = state.filePath(QStringLiteral("BJ"));
        QFile file(c.damaged ? folder + QStringLiteral("/statistics.ini") : folder);
        ASSERT_TRUE(!c.damaged || QDir().mkpath(folder));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Statistics]\nHands=twelve\n");
        file.close();
        StartInEnglish();
        Form1->Stats1->trigger();
        TStatsWindow* window = Form1->StatsWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(window->Problem1->isVisible());
        EXPECT_EQ(window->Problem1->text().toStdString(),
                  QString::fromUtf8(c.expected).arg(folder).toStdString());
        EXPECT_TRUE(JapaneseIn(TextsOf(window)).isEmpty())
            << JapaneseIn(TextsOf(window)).join('\n').toStdString();
        EXPECT_TRUE(Clipped(window).isEmpty()) << Clipped(window).join('\n').toStdString();
        DestroyForms();
    }
}

TEST_F(BJ_ENGLISH_SUITE, TheBoxesSpeakEnglishTheToolkitsOwnTextsIncluded) {
    StartInEnglish();
    ErrorBoxCatcher boxes;
    // A stake that is no number, the clear-record question, answered No.
    Form1->Edit1->setText(QStringLiteral("x"));
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    boxes.SetAnswer(QStringLiteral("No"));
    Form1->Clear1->trigger();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(), "'\u2068x\u2069' is not a valid integer value.");
    EXPECT_EQ(boxes.Boxes()[1].caption.toStdString(), "Warning");
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(), "Clear the record? Clearing it ends the game.");
    EXPECT_EQ(boxes.Boxes()[1].buttons, (QStringList{"&Yes", "&No", "Cancel"}));
    EXPECT_TRUE(Form1->isVisible());

    // The stake field's own menu is the toolkit's, in English.
    Form1->Edit1->setText(QStringLiteral("25"));
    QMenu* menu = OpenContextMenu(Form1->Edit1);
    ASSERT_NE(menu, nullptr);
    const QStringList texts = TextsOf(menu);
    menu->close();
    EXPECT_TRUE(JapaneseIn(texts).isEmpty()) << JapaneseIn(texts).join('\n').toStdString();
    EXPECT_FALSE(texts.filter(QStringLiteral("Select All")).isEmpty())
        << texts.join(' ').toStdString();
}

TEST_F(BJ_ENGLISH_SUITE, TheEnglishHelpFitsItsMemoAndItsEndCanBeReached) {
    StartInEnglish();
    Form1->KH2->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form3));
    QPlainTextEdit* memo = Form3->Memo1;
    EXPECT_TRUE(memo->toPlainText().startsWith(QStringLiteral("BLACK JACK Ver.1.02 by Tovrik\n")));
    EXPECT_FALSE(HasJapanese(memo->toPlainText()));
    const QFontMetrics metrics(memo->font());
    const int room = memo->viewport()->width() - 2 * int(memo->document()->documentMargin());
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n')))
        EXPECT_LE(metrics.horizontalAdvance(line), room) << line.toStdString();
    EXPECT_EQ(memo->horizontalScrollBar()->maximum(), 0);

    // Down to the end by the keyboard: the last line shows in the memo.
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(memo->verticalScrollBar()->value(), 0);
    const QRect last = memo->cursorRect();
    EXPECT_TRUE(memo->viewport()->rect().contains(last)) << "the end is out of sight";
    EXPECT_EQ(memo->textCursor().block().text().trimmed().toStdString(), "End");
}

} // namespace
