// The ends from outside that depend on time: a second signal while the close is held up, and
// a display that goes away under the game (an X server of the test's own, Xvfb).

#include "tests/app/gameprocess.h"
#include "tests/app/xserver.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

// The close waits for a lock held by another copy of the game (here the test) while that
// copy's save moves on, up to 2 s without news. A second signal in that wait (a stopped
// session's SIGHUP after its SIGTERM) is part of the same request: the close goes on and
// saves once the other copy lets go. The test sends the second signal and lets go within
// those 2 s of the first one's arrival.
TEST(SecondSignal, LeavesTheCloseHeldUpByAnotherCopyToFinish) {
    StoreFolder store;
    QDir().mkpath(store.Path() + "/BJ");
    QLockFile otherCopy(store.RecordFile() + ".save.lock");
    ASSERT_TRUE(otherCopy.tryLock(0));
    GameProcess game(WonHandGame());
    ASSERT_FALSE(game.WaitReady().isEmpty());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    const auto sendAndWaitTaken = [&game](int signal) {
        game.Send(signal);
        const QDeadlineTimer deadline(10'000);
        while (game.Pending(signal) && !deadline.hasExpired())
            QThread::msleep(1);
    };
    sendAndWaitTaken(SIGTERM);
    sendAndWaitTaken(SIGHUP);
    QThread::msleep(50); // the handler has run; give a second signal's end time to land
    otherCopy.unlock();
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit) << "ended by the second signal";
    EXPECT_EQ(game.ExitCode(), 0);
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
}

// Qt ends the game with status 1 when the X connection breaks; the record is saved first.
TEST(DisplayLost, TheGameEndsAndTheRecordIsSaved) {
#ifdef BJ_LEAK_CHECKED
    GTEST_SKIP() << "Qt's exit() at a lost display leaves the windows to the leak checker";
#endif
    StoreFolder store;
    PrivateXServer x;
    ASSERT_FALSE(x.Display().isEmpty()) << "no X server: install xvfb";
    QProcessEnvironment env;
    env.insert("DISPLAY", x.Display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    GameProcess game(WonHandGame(), env);
    ASSERT_EQ(game.WaitReady().value(0), "600");
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    x.Kill();
    ASSERT_TRUE(game.WaitEnded()) << "the game outlived its display";
    EXPECT_EQ(game.ExitStatus(), QProcess::NormalExit);
    EXPECT_EQ(game.ExitCode(), 1);
    EXPECT_EQ(store.Value("BJ\\Money", "Money"), "600");
    EXPECT_EQ(store.Value("BJ\\Win", "Win"), "1");
}

} // namespace
