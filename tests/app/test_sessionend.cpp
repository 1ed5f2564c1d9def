// Ending the game from outside its window: a signal to the running program closes the table
// as closing the window does, so the best record is saved by its rules, and no box that
// nobody could answer holds the end up.

#include "tests/app/gameprocess.h"
#include "tests/support/assetfolder.h"
#include "tests/support/storefolder/storefolder.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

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
    GameProcess game(ShippedGame(), {}, {}, {}, GameProcess::StandardErrorTo::Test, empty.path());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM)) << game.StandardError().toStdString();
    game.Send(SIGTERM);
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_EQ(game.StandardError(), "");
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "500");
}

} // namespace
