// Ending the game from outside its window: a signal to the running program closes the table
// as closing the window does, so the best record is saved by its rules, and no box that
// nobody could answer holds the end up.

#include "tests/app/gameprocess.h"
#include "tests/app/sessionmanager.h"
#include "tests/app/xserver.h"
#include "tests/support/assetfolder.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

struct EndingSignal {
    int number;
    const char* name;
};
const EndingSignal kEndingSignals[] = {
    {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}};

TEST(SignalEndsTheGame, AWonHandIsSavedAsTheNewBest) {
    for (const EndingSignal& signal : kEndingSignals) {
        SCOPED_TRACE(signal.name);
        StoreFolder store;
        store.WriteRecord("550", "7", "7", "1/1/2020 0:00:00");
        GameProcess game(WonHandGame());
        const QStringList hand = game.WaitReady();
        ASSERT_EQ(hand, (QStringList{"600", "1", "0"})) << "the hand was not won";
        ASSERT_TRUE(game.WaitUntilCatching(signal.number));
        game.Send(signal.number);
        ASSERT_TRUE(game.WaitEnded());
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit) << "ended by the signal itself";
        EXPECT_EQ(game.ExitCode(), 0);
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
        EXPECT_EQ(store.Value("BJ\\Win", "Win"), "1");
        EXPECT_EQ(store.Value("BJ\\Lose", "Lose"), "0");
        EXPECT_NE(store.Value("BJ\\Time", "Time"), "1/1/2020 0:00:00");
        EXPECT_EQ(game.StandardError(), "");
    }
}

TEST(SignalEndsTheGame, AHigherRecordIsLeftAsItIs) {
    for (const EndingSignal& signal : kEndingSignals) {
        SCOPED_TRACE(signal.name);
        StoreFolder store;
        store.WriteRecord("800", "9", "3", "1/1/2020 0:00:00");
        const QByteArray before = store.RecordBytes();
        GameProcess game(WonHandGame());
        ASSERT_EQ(game.WaitReady().value(0), "600");
        ASSERT_TRUE(game.WaitUntilCatching(signal.number));
        game.Send(signal.number);
        ASSERT_TRUE(game.WaitEnded());
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.ExitCode(), 0);
        EXPECT_EQ(store.RecordBytes(), before);
    }
}

// A closed terminal sends SIGHUP twice about 1 ms apart (the shell passes one on, the
// kernel sends another), a stopped session SIGTERM and then SIGHUP: one request to end,
// which saves as one signal does.
TEST(SignalEndsTheGame, SignalsInARowAreOneRequestToEnd) {
    struct Case {
        const char* name;
        std::vector<int> sequence;
        int gapUs; // between two signals
    };
    const Case cases[] = {
        {"a closed terminal: SIGHUP twice", {SIGHUP, SIGHUP}, 1000},
        {"a stopped session: SIGTERM, SIGHUP", {SIGTERM, SIGHUP}, 1000},
        {"SIGTERM and SIGHUP at once", {SIGTERM, SIGHUP}, 0},
        {"all three at once", {SIGINT, SIGTERM, SIGHUP}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        store.WriteRecord("100", "0", "0", "1/1/2020 0:00:00");
        GameProcess game(WonHandGame());
        ASSERT_EQ(game.WaitReady().value(0), "600");
        ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
        for (std::size_t i = 0; i < c.sequence.size(); ++i) {
            if (i > 0 && c.gapUs > 0)
                ::usleep(static_cast<useconds_t>(c.gapUs));
            game.Send(c.sequence[i]);
        }
        ASSERT_TRUE(game.WaitEnded());
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit) << "ended by a later signal";
        EXPECT_EQ(game.ExitCode(), 0);
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
        EXPECT_EQ(store.Value("BJ\\Win", "Win"), "1");
    }
}

// A launcher may start the game with the ending signals blocked: it unblocks those it
// handles, and one sent before that is taken as soon as the game can.
TEST(SignalEndsTheGame, SignalsBlockedAtStartEndTheGameAsUsual) {
    struct Case {
        const char* name;
        int signal;
        bool beforeCatching; // sent while still blocked, before the handler is in place
    };
    const Case cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGINT", SIGINT, false},
        {"SIGTERM sent while blocked", SIGTERM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        GameProcess game(WonHandGame(), {}, {}, {}, GameProcess::StandardErrorTo::Test,
                         {SIGTERM, SIGHUP, SIGINT});
        if (c.beforeCatching)
            game.Send(c.signal);
        ASSERT_EQ(game.WaitReady().value(0), "600");
        ASSERT_TRUE(game.WaitUntilCatching(c.signal));
        if (!c.beforeCatching)
            game.Send(c.signal);
        ASSERT_TRUE(game.WaitEnded()) << "the signal stayed pending";
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.ExitCode(), 0);
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
    }
}

// The process a sandbox runs as its pid 1 (unshare --fork makes it its only child), and
// whether that one catches the signal; 0 and false while there is none.
qint64 SandboxedPid(qint64 unsharePid) {
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(unsharePid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().toLongLong();
}

bool SandboxedCatches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (pid <= 0 || !status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1) & 1) != 0;
    }
    return false;
}

// Sandboxes and containers run each copy of the game as pid 1 of a fresh PID namespace. A
// copy killed while it saved leaves a lock that names pid 1 and the game; the next copy is
// pid 1 and the game too, yet it is no holder of that lock, and breaks it.
TEST(SignalEndsTheGame, ACopyInASandboxBreaksTheLockOfOneKilledThere) {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    const QStringList sandbox{"--pid", "--fork", "--mount-proc"};
    if (unshare.isEmpty() || QProcess::execute(unshare, sandbox + QStringList{"true"}) != 0)
        GTEST_SKIP() << "no PID namespaces for this user here";
    StoreFolder store;
    store.WriteRecord("100", "0", "0", "1/1/2020 0:00:00");
    QFile lock(store.RecordFile() + ".save.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("1\n" + QFileInfo(WonHandGame()).fileName().toUtf8() + "\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    ASSERT_TRUE(lock.flush());
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
    lock.close();

    GameProcess game(unshare, {}, {}, sandbox + QStringList{WonHandGame()});
    ASSERT_EQ(game.WaitReady().value(0), "600");
    const QDeadlineTimer deadline(30'000);
    qint64 pid = 0;
    while (!SandboxedCatches(pid, SIGTERM) && !deadline.hasExpired()) {
        pid = SandboxedPid(game.Pid());
        QThread::msleep(5);
    }
    ASSERT_TRUE(SandboxedCatches(pid, SIGTERM));
    ::kill(static_cast<pid_t>(pid), SIGTERM);
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitCode(), 0) << game.StandardError().toStdString();
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
    EXPECT_FALSE(lock.exists()) << "the lock was left";
}

// The program as it ships, not a test build of it.
TEST(SignalEndsTheGame, TheInstalledProgramSavesToo) {
    StoreFolder store;
    store.WriteRecord("100", "2", "5", "1/1/2020 0:00:00");
    GameProcess game(ShippedGame());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    game.Send(SIGTERM);
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "500");
    EXPECT_EQ(store.Value("BJ\\Win", "Win"), "0");
}

// At logout no one reads a box: the failure goes to standard error and the game ends.
TEST(SignalEndsTheGame, AStoreThatCannotBeWrittenEndsTheGameWithStatusOne) {
    StoreFolder store;
    store.BlockFolder();
    GameProcess game(WonHandGame());
    ASSERT_FALSE(game.WaitReady().isEmpty());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    game.Send(SIGTERM);
    ASSERT_TRUE(game.WaitEnded()) << "held up by a box";
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.ExitCode(), 1);
    const QString err = game.StandardError();
    EXPECT_TRUE(err.startsWith("blackjack: ") && err.endsWith(".\n") && err.count('\n') == 1)
        << err.toStdString();
}

// A standard error whose reader has gone (a closed log pipe) fails its writes and ends
// nothing: the open box's text written there as the signal closes it, and a failed save's
// message, and the close still goes on by its rules.
TEST(SignalEndsTheGame, AStandardErrorNoOneReadsEndsNothing) {
    struct Case {
        const char* name;
        bool blockedStore;
        const char* money; // the record after
        int exitCode;
    };
    const Case cases[] = {
        {"a box open", false, "600", 0},
        {"a box open and a store that cannot be written", true, "<no file>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        if (c.blockedStore)
            store.BlockFolder();
        GameProcess game(WonHandGame(), {}, {}, {QStringLiteral("--error-box")},
                         GameProcess::StandardErrorTo::DeadPipe);
        ASSERT_FALSE(game.WaitReady().isEmpty());
        ASSERT_TRUE(game.WaitPrinted("box open"));
        ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
        game.Send(SIGTERM);
        ASSERT_TRUE(game.WaitEnded());
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit) << "ended by a signal";
        EXPECT_EQ(game.ExitCode(), c.exitCode);
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), c.money);
    }
}

// A game started with a signal ignored, as nohup starts it, keeps it ignored.
TEST(SignalEndsTheGame, ASignalIgnoredAtStartStaysIgnored) {
    StoreFolder store;
    GameProcess game(ShippedGame(), {}, {SIGHUP});
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    EXPECT_FALSE(game.Catches(SIGHUP));
    EXPECT_TRUE(game.Ignores(SIGHUP));
}

// Started from a folder without the game's pictures and sounds (by full path from
// elsewhere, or as a session manager restores it), the game takes them from its own
// folder: the table shows its cards, and no box says a picture cannot be opened. A box
// would hold the start up, so the ending signal would find no handler; one open when the
// signal is taken is written to standard error.
TEST(StartedElsewhere, TheTableShowsItsCards) {
    StoreFolder store;
    const QTemporaryDir empty;
    GameProcess game(ShippedGame(), {}, {}, {}, GameProcess::StandardErrorTo::Test, {},
                     empty.path());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM)) << game.StandardError().toStdString();
    game.Send(SIGTERM);
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_EQ(game.StandardError(), "");
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "500");
}

// The game under a session manager of the test's own, on an X server of its own (Qt speaks
// the session protocol on X11 only).
class SessionManaged : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(x.Display().isEmpty()) << "no X server: install xvfb";
        ASSERT_FALSE(manager.Address().isEmpty()) << "the session manager cannot listen";
    }
    QProcessEnvironment Environment() const {
        QProcessEnvironment env;
        env.insert("DISPLAY", x.Display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("SESSION_MANAGER", manager.Address());
        // Under AddressSanitizer: libxkbcommon-x11 hands strndup the X server's key map
        // names, which are not NUL-terminated (strndup reads at most the length it is given),
        // and the strict string checks count the read past them as an overflow. The game's
        // own code is checked with them everywhere else.
        const QString asan = qEnvironmentVariable("ASAN_OPTIONS");
        if (!asan.isEmpty())
            env.insert("ASAN_OPTIONS", asan + ":strict_string_checks=0");
        return env;
    }

    PrivateXServer x;
    SessionManager manager;
};

// A checkpoint (a save without shutdown) and a logout the user cancels leave the game
// running with nothing written: the record is written once, when the program ends. Only
// the session's end, its "die", closes the table, which saves as closing it does. No one
// answers a box at logout: one still open is dismissed, and a save that fails says so on
// standard error and ends the game with status 1.
TEST_F(SessionManaged, OnlyTheSessionsEndClosesTheGame) {
    const struct {
        const char* name;
        QStringList arguments;
        bool blockedStore;
        const char* money; // the record after
        int exitCode;
        int errorLines; // the open box's message, the failed save's
    } cases[] = {
        {"the table alone", {}, false, "600", 0, 0},
        {"an error box open", {"--error-box"}, false, "600", 0, 1},
        {"a store that cannot be written", {}, true, "<no file>", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFolder store;
        if (c.blockedStore)
            store.BlockFolder();
        GameProcess game(WonHandGame(), Environment(), {}, c.arguments);
        ASSERT_TRUE(manager.WaitRegistered()); // the game waits for this as its toolkit starts
        ASSERT_EQ(game.WaitReady().value(0), "600");
        ASSERT_TRUE(c.arguments.isEmpty() || game.WaitPrinted("box open"));
        ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));

        ASSERT_TRUE(manager.SaveYourself(false)) << "a checkpoint";
        manager.SaveComplete();
        ASSERT_TRUE(manager.SaveYourself(true)) << "a logout, then cancelled";
        manager.ShutdownCancelled();
        // Still there: it answers the next request.
        ASSERT_TRUE(manager.SaveYourself(false)) << "the game ended at a checkpoint or a cancel";
        manager.SaveComplete();
        EXPECT_FALSE(manager.ClientClosed());
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "<no file>") << "saved before the end";

        ASSERT_TRUE(manager.SaveYourself(true));
        manager.Die();
        ASSERT_TRUE(game.WaitEnded()) << "held up by a box";
        EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.ExitCode(), c.exitCode);
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), c.money);
        const QString err = game.StandardError();
        EXPECT_EQ(err.count('\n'), c.errorLines) << err.toStdString();
        manager.ClientClosed(30'000);
    }
}

// The game started by a path relative to its working folder, as a shell starts
// "./blackjack": the restart command the manager keeps names it by its full path, and run
// from the home folder, as a restored session is, it shows its table with its cards.
TEST_F(SessionManaged, TheRestartCommandStartsTheGameFromAnyFolder) {
    StoreFolder store;
    const QString assets = AssetFolder::SourceDir();
    const QString relative = QDir(assets).relativeFilePath(ShippedGame());
    ASSERT_TRUE(QFileInfo(relative).isRelative());
    QStringList restart;
    {
        GameProcess game(relative, Environment(), {}, {}, GameProcess::StandardErrorTo::Test, {},
                         assets);
        ASSERT_TRUE(manager.WaitRegistered());
        ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
        ASSERT_TRUE(manager.SaveYourself(false));
        restart = manager.RestartCommand();
    }
    ASSERT_GE(restart.size(), 3) << restart.join(' ').toStdString();
    EXPECT_EQ(QFileInfo(restart[0]).canonicalFilePath().toStdString(),
              QFileInfo(ShippedGame()).canonicalFilePath().toStdString());
    EXPECT_EQ(restart[1], "-session");

    const QTemporaryDir home;
    GameProcess restored(restart[0], {}, {}, restart.mid(1), GameProcess::StandardErrorTo::Test, {},
                         home.path());
    ASSERT_TRUE(restored.WaitUntilCatching(SIGTERM)) << restored.StandardError().toStdString();
    restored.Send(SIGTERM);
    ASSERT_TRUE(restored.WaitEnded());
    EXPECT_EQ(restored.ExitCode(), 0);
    EXPECT_EQ(restored.StandardError(), "") << "a picture was missing";
}

} // namespace
