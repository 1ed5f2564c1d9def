// The program's start-up, the dialogs beside the table, and the end of the program, run
// through the same start-up code as the game.

#include "app/startup.h"
#include "help/bj102h.h"
#include "platform/errorbox.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "record/regini.h"
#include "record/settings.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/app/xserver.h"
#include "tests/support/assetfolder.h"
#include "tests/support/contextmenu.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/fontfiles.h"
#include "tests/support/testclock/testclock.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <array>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState = TGameState{};
        // A fresh record store for each test.
        QFile::remove(TRegIniFile(kRecordRoot).FileName());
        QFile::remove(SettingsLocation());
        // The window icon lies beside the pictures.
        QDir().mkpath(assets.File("icons"));
        for (const char* icon : {"icons/blackjack-16.png", "icons/blackjack-32.png",
                                 "icons/blackjack-48.png", "icons/blackjack-64.png"})
            QFile::copy(QDir(AssetFolder::SourceDir()).filePath(icon), assets.File(icon));
    }
    void TearDown() override { DestroyForms(); }

    void Start() {
        forms = StartBlackJack(clock);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    }

    // Runs the event loop as the game does, with the given action as its first event.
    int RunWith(const std::function<void()>& action) {
        QTimer::singleShot(0, action);
        // A program that does not end fails the test instead of hanging it.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the program did not end";
            Form1->hide();
            QCoreApplication::quit();
        });
        watchdog.start(10'000);
        return RunUntilClosed(*qApp);
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
    }

    static QString Stored(const char* section, const char* name, const char* absent = "-") {
        return TRegIniFile(kRecordRoot).ReadString(section, name, absent);
    }

    // Puts a plain file where the store's folder should be, so that no save can write;
    // returns its path.
    static QString BlockTheStore() {
        QString folder = QFileInfo(TRegIniFile(kRecordRoot).FileName()).absolutePath();
        QDir(folder).removeRecursively();
        QFile blocker(folder);
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder\n");
        return folder;
    }

    AssetFolder assets;
    TestClock clock{40'000'000};
    StartedForms forms;
};

TEST_F(StartupTest, NamesTheProgramAndOpensTheTableReadyForAStake) {
    Start();
    EXPECT_EQ(ApplicationTitle().toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
    // A display name set explicitly would be appended to the dialogs' captions.
    EXPECT_EQ(QApplication::applicationDisplayName(), QApplication::applicationName());
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.example.BlackJack");
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form2, nullptr);
    ASSERT_NE(Form3, nullptr);
    EXPECT_EQ(forms.table, Form1);
    EXPECT_EQ(forms.record, Form2);
    EXPECT_EQ(forms.help, Form3);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_FALSE(Form2->isVisible());
    EXPECT_FALSE(Form3->isVisible());
    EXPECT_EQ(Form1->windowTitle().toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
    EXPECT_EQ(Form1->Label13->text().toStdString(), "Good Luck!");
    EXPECT_EQ(Form1->Label7->text().toStdString(), "500");
    EXPECT_EQ(Form1->SlotImage(1)->FileName().toStdString(), "no.bmp");
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
    EXPECT_FALSE(Form1->windowIcon().isNull()) << "the icon drawn beside the pictures";
    // A display of twice the density gets the icon drawn at its size, not enlarged.
    EXPECT_TRUE(Form1->windowIcon().availableSizes().contains(QSize(64, 64)));
}

TEST_F(StartupTest, TheStakeFieldsMenuSpeaksJapaneseWhateverTheSystemLanguage) {
    // The test runs under whatever locale the machine has (often C): the program's texts,
    // the toolkit's included, are Japanese under every one.
    Start();
    Form1->Edit1->setText("25");
    Form1->Edit1->selectAll();
    QMenu* menu = OpenContextMenu(Form1->Edit1);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().section('\t', 0, 0).toStdString());
    menu->close();
    EXPECT_EQ(texts,
              (std::vector<std::string>{"元に戻す(&U)", "やり直す(&R)", "切り取り(&T)",
                                        "コピー(&C)", "貼り付け(&P)", "削除", "すべてを選択"}));
}

// Up to the first frame, the table, its stake field and the hidden dialogs use the one face
// the design face was resolved to: a control left with the platform's default font would load
// a second face, and a design name asked for as such would search all fonts for one.
TEST_F(StartupTest, TheFirstFrameLoadsOneFace) {
    if (!QFile::exists(QStringLiteral("/proc/self/maps")))
        GTEST_SKIP() << "no memory map to read the loaded fonts from";
    const QStringList before = MappedFontFiles();
    Start();
    (void)Form1->grab(); // every control painted
    QStringList loaded = MappedFontFiles();
    for (const QString& file : before)
        loaded.removeAll(file);
    EXPECT_LE(loaded.size(), 1) << loaded.join(", ").toStdString();
}

TEST_F(StartupTest, DialogsOpenBesideTheTableWhichStaysUsable) {
    Start();
    Form1->Best1->trigger();
    EXPECT_TRUE(Form2->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    Key(Qt::Key_F1); // from the record dialog
    EXPECT_TRUE(Form3->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    EXPECT_TRUE(Form2->isVisible());

    // The table plays on while both are open.
    Form1->Edit1->setText("100");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    EXPECT_EQ(GameState.Money, 400);
    clock.Advance(2000);
    EXPECT_TRUE(Form1->Button3->isVisible());
    EXPECT_TRUE(Form2->isVisible());
    EXPECT_TRUE(Form3->isVisible());

    // Choosing the item again only brings the open dialog to the front.
    Form1->KH2->trigger();
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(StartupTest, RestartWorksFromTheHelpDialog) {
    Start();
    Form1->Edit1->setText("100");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    ASSERT_EQ(GameState.Money, 400);
    Form1->KH2->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    Key(Qt::Key_F5);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_TRUE(Form1->Edit1->isVisible());
    // The keyboard focus goes to the stake field, so the table comes to the front.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(QApplication::focusWidget(), Form1->Edit1);
    EXPECT_TRUE(Form3->isVisible());
}

TEST_F(StartupTest, ExitFromADialogEndsTheProgramWithCodeZero) {
    Start();
    Form1->Best1->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    const int code = RunWith([this] { Key(Qt::Key_F10); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Form1, nullptr) << "the windows are gone";
    EXPECT_EQ(Form2, nullptr);
    EXPECT_EQ(Form3, nullptr);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
}

// Ctrl+Q, the quit key of the desktops, is Exit's second shortcut.
TEST_F(StartupTest, CtrlQFromTheHelpDialogEndsTheProgramAsF10Does) {
    Start();
    Form1->KH2->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    const int code = RunWith([this] { Key(Qt::Key_Q, Qt::ControlModifier); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Form1, nullptr) << "the windows are gone";
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
}

TEST_F(StartupTest, ClosingInTheMiddleOfAHandDropsThePendingStepsAndSavesTheBankroll) {
    Start();
    Form1->Edit1->setText("100");
    QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    clock.Advance(700);
    const int code = RunWith([] { Form1->close(); });
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(clock.NextDue().has_value()) << "the timers went with the window";
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "400");
    EXPECT_EQ(Stored("BJ\\Win", "Win").toStdString(), "0");
    EXPECT_EQ(Stored("BJ\\Lose", "Lose").toStdString(), "0");
    EXPECT_NE(Stored("BJ\\Time", "Time").toStdString(), "-");
}

TEST_F(StartupTest, ClosingWithLessThanTheRecordWritesNothing) {
    {
        TRegIniFile store(kRecordRoot);
        store.WriteString("BJ\\Money", "Money", "800");
        store.WriteString("BJ\\Win", "Win", "9");
        store.UpdateFile();
    }
    Start();
    EXPECT_EQ(RunWith([] { Form1->Exit1->trigger(); }), 0);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "800");
    EXPECT_EQ(Stored("BJ\\Win", "Win").toStdString(), "9");
    EXPECT_EQ(GameState.StoredBest, 800);
}

// Which windows were shown, and the boxes, in the order it happened.
class ShowLog : public QObject {
public:
    ShowLog() { qApp->installEventFilter(this); }
    ~ShowLog() override { qApp->removeEventFilter(this); }
    std::vector<std::string> events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched))
                events.push_back("box " + box->text().toStdString());
            else if (qobject_cast<TForm1*>(watched))
                events.push_back("table shown");
        }
        return false;
    }
};

TEST_F(StartupTest, CreationFailuresAreReportedInOrderBeforeTheTableIsShown) {
    {
        // A record whose bankroll is no plain text value.
        QSettings file(QSettings::IniFormat, QSettings::UserScope, kRecordOrganization,
                       kRecordApplication);
        file.setValue("BJ/Money/Money", QByteArray("500"));
    }
    assets.Remove("no.bmp");
    ErrorBoxCatcher boxes;
    ShowLog log;
    Start();
    const std::vector<std::string> expected{"box ﾌｧｲﾙ no.bmp は開けません.",
                                            "box 'Money' のﾃﾞｰﾀ型が不正です.", "table shown"};
    EXPECT_EQ(log.events, expected);
    for (const CaughtBox& box : boxes.Boxes())
        EXPECT_EQ(box.caption.toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
    // Start-up went on: all three windows, the table waiting for a stake.
    EXPECT_NE(Form2, nullptr);
    EXPECT_NE(Form3, nullptr);
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_TRUE(Form1->Edit1->isVisible());
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(Form1->Label13->text().toStdString(), "") << "the rest of the new game is undone";
}

TEST_F(StartupTest, ADamagedSettingsStoreStartsWithTheDefaultsAndSaysSoLeavingTheRecord) {
    {
        QSettings file(QSettings::IniFormat, QSettings::UserScope, kRecordOrganization,
                       kRecordApplication);
        file.setValue("BJ/Money/Money", "900");
    }
    const QByteArray record = [] {
        QFile file(TRegIniFile(kRecordRoot).FileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(record.isEmpty());
    {
        QFile file(SettingsLocation());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Settings]\nSound=maybe\nLanguage=??\n");
    }
    CurrentSettings().sound = false;
    ErrorBoxCatcher boxes;
    forms = StartBlackJack(clock);
    QTRY_COMPARE(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Messages().front().endsWith(QStringLiteral("既定の設定で始めます.")))
        << boxes.Messages().front().toStdString();
    EXPECT_TRUE(boxes.Messages().front().contains(SettingsLocation()));
    EXPECT_EQ(CurrentSettings(), GameSettings{});
    EXPECT_TRUE(Form1->Sound1->isChecked());
    QFile file(TRegIniFile(kRecordRoot).FileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), record) << "the record is not the settings' concern";
}

TEST_F(StartupTest, CloseThatCannotSaveKeepsTheTableOpen) {
    Start();
    const QString folder = BlockTheStore();
    ErrorBoxCatcher boxes;
    QSignalSpy closed(Form1, &TForm1::closed);
    EXPECT_FALSE(Form1->close());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].caption.toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
    EXPECT_TRUE(boxes.Boxes()[0].text.endsWith("."));
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(closed.count(), 0);

    QFile::remove(folder);
    EXPECT_EQ(RunWith([] { Form1->Exit1->trigger(); }), 0);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
}

TEST_F(StartupTest, ClearingTheRecordEndsTheGameWithoutSavingIt) {
    {
        TRegIniFile store(kRecordRoot);
        store.WriteString("BJ\\Money", "Money", "300");
        store.WriteString("BJ\\Win", "Win", "4");
        store.UpdateFile();
    }
    Start();
    ErrorBoxCatcher boxes;
    boxes.SetAnswer(QString("はい(&Y)"));
    EXPECT_EQ(RunWith([] { Form1->Clear1->trigger(); }), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text.toStdString(), kClearQuestion);
    EXPECT_EQ(GameState.ClearAnswer, 6);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "0") << "not the bankroll of 500";
    EXPECT_EQ(Stored("BJ\\Win", "Win").toStdString(), "0");
    EXPECT_EQ(Stored("BJ\\Lose", "Lose").toStdString(), "0");
    EXPECT_NE(Stored("BJ\\Time", "Time").toStdString(), "-");
}

TEST_F(StartupTest, ClearRecordAnsweredNoLeavesTheGameAndTheLaterCloseSaves) {
    Start();
    ErrorBoxCatcher boxes;
    for (const auto& [answer, code] :
         {std::pair{QString("いいえ(&N)"), 7}, std::pair{QString("ｷｬﾝｾﾙ"), 2}}) {
        boxes.SetAnswer(answer);
        Form1->Clear1->trigger();
        EXPECT_EQ(GameState.ClearAnswer, code);
        EXPECT_TRUE(Form1->isVisible());
    }
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "-") << "nothing written yet";
    EXPECT_EQ(RunWith([] { Form1->Exit1->trigger(); }), 0);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
}

// A clear whose write was refused has cleared nothing (the close straight after it saves, as
// the store's faults show), and a Restart after it starts a game that saves at its close.
TEST_F(StartupTest, ARestartAfterAClearThatCouldNotBeWrittenSavesAtTheClose) {
    Start();
    const QString folder = BlockTheStore();
    ErrorBoxCatcher boxes;
    boxes.SetAnswer(QString("はい(&Y)"));
    Form1->Clear1->trigger();
    ASSERT_EQ(boxes.Count(), 2) << "the question and the error box";
    EXPECT_EQ(boxes.Boxes()[1].text.toStdString(), "'Money' の設定に失敗しました.");
    EXPECT_TRUE(Form1->isVisible());

    ASSERT_TRUE(QFile::remove(folder));
    Form1->Repeat1->trigger();
    EXPECT_EQ(RunWith([] { Form1->Exit1->trigger(); }), 0);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
    EXPECT_EQ(boxes.Count(), 2) << "the close showed a failure";
}

// A store that keeps refusing holds the player no longer than one refused close: the next
// close shows the failure again and ends the game, and the store keeps what it had.
TEST_F(StartupTest, ASecondCloseThatCannotSaveEndsTheGame) {
    Start();
    const QString folder = BlockTheStore();
    ErrorBoxCatcher boxes;
    QSignalSpy closed(Form1, &TForm1::closed);
    EXPECT_FALSE(Form1->close());
    EXPECT_TRUE(Form1->isVisible());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(RunWith([] { Form1->Exit1->trigger(); }), 0);
    EXPECT_EQ(closed.count(), 1) << "the game did not end"; // and the windows are gone
    ASSERT_EQ(boxes.Count(), 2) << "the second failure is shown too";
    EXPECT_EQ(boxes.Boxes()[1].text, boxes.Boxes()[0].text);
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(blocker.readAll(), "not a folder\n");
}

// A signal that arrives while a box is open: nobody answers the box at logout, so the signal
// dismisses it and closes the table itself.
TEST_F(StartupTest, ASignalWhileTheClearQuestionIsOpenSavesWithoutClearing) {
    Start();
    ErrorBoxCatcher boxes;
    boxes.SetAutoDismiss(false);
    const int code = RunWith([] {
        QTimer::singleShot(0, [] { std::raise(SIGTERM); }); // runs while the question is open
        Form1->Clear1->trigger();
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(boxes.Boxes()[0].timedOut) << "the question was left open";
    EXPECT_EQ(GameState.ClearAnswer, mrCancel);
    EXPECT_EQ(Stored("BJ\\Money", "Money").toStdString(), "500");
}

TEST_F(StartupTest, ASignalWhileAFailedCloseShowsItsBoxEndsTheGameWithStatusOne) {
    Start();
    BlockTheStore();
    ErrorBoxCatcher boxes;
    boxes.SetAutoDismiss(false);
    QSignalSpy closed(Form1, &TForm1::closed);
    const int code = RunWith([] {
        QTimer::singleShot(0, [] { std::raise(SIGHUP); }); // runs while the error box is open
        Form1->Exit1->trigger();
    });
    EXPECT_EQ(code, 1) << "the record could not be saved";
    ASSERT_EQ(boxes.Count(), 1) << "no second box for the signal's close";
    EXPECT_FALSE(boxes.Boxes()[0].timedOut) << "the box was left open";
    EXPECT_EQ(closed.count(), 0);
}

// The program started in the given environment, which must end it before its window opens:
// it ends by itself with status 1; err is what it wrote on standard error.
void EndsWithStatusOne(const QProcessEnvironment& env, QProcess& game, QString& err) {
    game.setProcessEnvironment(env);
    game.start(QStringLiteral(BJ_PROGRAM), {});
    ASSERT_TRUE(game.waitForFinished(30'000)) << "the program did not end";
    EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(game.exitCode(), 1);
    err = QString::fromLocal8Bit(game.readAllStandardError());
}

// Without a display the program says so in one line and ends with status 1, instead of
// aborting inside the toolkit.
TEST(StartWithoutDisplay, PrintsOneLineAndExitsWithStatusOne) {
    QProcess game;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    // An English desktop: the C locale speaks Japanese.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    QString err;
    ASSERT_NO_FATAL_FAILURE(EndsWithStatusOne(env, game, err));
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("graphical display"))) << err.toStdString();
    EXPECT_EQ(game.readAllStandardOutput(), QByteArray());
}

// A display named but out of reach ends the program as no display does: one line and
// status 1, neither Qt's abort nor a crash in its X11 set-up, and the record untouched.
TEST(StartWithoutDisplay, AnUnreachableDisplayPrintsOneLineAndExitsWithStatusOne) {
    PrivateXServer live;
    ASSERT_FALSE(live.Display().isEmpty()) << "no X server: install xvfb";
    // A display no server holds, as one that has gone: far above the numbers servers take
    // (the lowest free one, as the test's own does), so that no test running beside this
    // one takes it meanwhile.
    int number = live.Display().mid(1).toInt() + 500;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) ||
           QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(number)))
        ++number;
    const QString gone = QStringLiteral(":%1").arg(number);
    const QTemporaryDir runtime; // holds no compositor's socket
    const struct {
        QString display; // empty: unset
        QString wayland;
    } cases[] = {
        {gone, {}},
        {live.Display() + ".1", {}}, // a screen the server lacks
        {live.Display() + ".-1", {}},
        {live.Display() + ".4294967295", {}}, // read as -1
        {{}, runtime.filePath("wayland-0")},
        {gone, runtime.filePath("wayland-0")},
    };
    for (const auto& c : cases) {
        const std::string name =
            "DISPLAY=" + c.display.toStdString() + " WAYLAND_DISPLAY=" + c.wayland.toStdString();
        SCOPED_TRACE(name);
        const QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(variable));
        if (!c.display.isEmpty())
            env.insert("DISPLAY", c.display);
        if (!c.wayland.isEmpty())
            env.insert("WAYLAND_DISPLAY", c.wayland);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        env.insert("XDG_CONFIG_HOME", config.path());
        QProcess game;
        QString err;
        ASSERT_NO_FATAL_FAILURE(EndsWithStatusOne(env, game, err));
        EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
        EXPECT_TRUE(err.startsWith(QLatin1String("blackjack: ")) &&
                    err.contains(QLatin1String("WAYLAND_DISPLAY")))
            << err.toStdString();
        EXPECT_EQ(
            QDir(config.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList())
            << "the store was touched";
    }
}

// The display's variables of one case (nullptr: unset) and its arguments after the program's
// name; what the variables held before is put back when it goes.
class DisplaySetting {
public:
    DisplaySetting(const char* display, const char* wayland, const char* platform,
                   const std::vector<const char*>& args)
        : values_{display, wayland, platform} {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            saved_[i] = {qEnvironmentVariableIsSet(kNames[i]), qgetenv(kNames[i])};
            if (values_[i])
                qputenv(kNames[i], values_[i]);
            else
                qunsetenv(kNames[i]);
        }
        argv_.push_back("blackjack");
        argv_.insert(argv_.end(), args.begin(), args.end());
    }
    ~DisplaySetting() {
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (saved_[i].first)
                qputenv(kNames[i], saved_[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }
    DisplaySetting(const DisplaySetting&) = delete;
    DisplaySetting& operator=(const DisplaySetting&) = delete;

    int Argc() const { return int(argv_.size()); }
    const char* const* Argv() const { return argv_.data(); }
    // The case, for a failure's message.
    std::string Describe() const {
        std::string text;
        for (std::size_t i = 0; i < kNames.size(); ++i)
            text += std::string(kNames[i]) + "=" + (values_[i] ? values_[i] : "(unset)") + " ";
        return text + std::to_string(argv_.size() - 1) + " arguments";
    }

private:
    static constexpr std::array<const char*, 3> kNames{"DISPLAY", "WAYLAND_DISPLAY",
                                                       "QT_QPA_PLATFORM"};
    std::array<const char*, 3> values_;
    std::array<std::pair<bool, QByteArray>, 3> saved_;
    std::vector<const char*> argv_;
};

struct DisplayCase {
    const char* display;
    const char* wayland;
    const char* platform;
    std::vector<const char*> args;
    bool available;
};

TEST(StartWithoutDisplay, ADisplayOrANamedPlatformIsEnough) {
    const DisplayCase cases[] = {
        {nullptr, nullptr, nullptr, {}, false},
        {"", "", "", {}, false},
        {":0", nullptr, nullptr, {}, true},
        {nullptr, "wayland-0", nullptr, {}, true},
        {nullptr, nullptr, "offscreen", {}, true},
        {nullptr, nullptr, nullptr, {"-platform", "offscreen"}, true},
        {nullptr, nullptr, nullptr, {"--platform", "offscreen"}, true},
        {nullptr, nullptr, nullptr, {"offscreen"}, false},
    };
    for (const DisplayCase& c : cases) {
        const DisplaySetting setting(c.display, c.wayland, c.platform, c.args);
        EXPECT_EQ(DisplayAvailable(setting.Argc(), setting.Argv()), c.available)
            << setting.Describe();
    }
}

// In a Wayland session with XWayland the program starts on X11, where the compositor's frame
// honours the windows' buttons; a platform asked for by name is kept, and a desktop with only
// one of the two is left to Qt.
TEST(Startup, AWaylandSessionWithAnXServerStartsOnX11) {
    struct PlatformCase {
        const char* display;
        const char* wayland;
        const char* platform;
        std::vector<const char*> args;
        const char* preferred;
    };
    const PlatformCase cases[] = {
        {":0", "wayland-0", nullptr, {}, "xcb;wayland"},
        {":0", "wayland-0", "", {}, "xcb;wayland"},
        {":0", "wayland-0", "wayland", {}, nullptr},
        {":0", "wayland-0", nullptr, {"-platform", "wayland"}, nullptr},
        {":0", "wayland-0", nullptr, {"--platform", "offscreen"}, nullptr},
        {nullptr, "wayland-0", nullptr, {}, nullptr},
        {"", "wayland-0", nullptr, {}, nullptr},
        {":0", nullptr, nullptr, {}, nullptr},
        {":0", "", nullptr, {}, nullptr},
    };
    for (const PlatformCase& c : cases) {
        const DisplaySetting setting(c.display, c.wayland, c.platform, c.args);
        EXPECT_STREQ(PreferredPlatform(setting.Argc(), setting.Argv()), c.preferred)
            << setting.Describe();
    }
}

} // namespace
