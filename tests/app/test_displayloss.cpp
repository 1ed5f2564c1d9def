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

// The close waits up to 2 s for a lock held by another copy of the game (here the test);
// a second signal in that time ends the game at once, as the signal's own default does.
// The test needs to send the second signal within those 2 s of the first one's arrival.
TEST(SecondSignal, EndsTheGameWhileTheCloseIsHeldUp) {
    StoreFolder store;
    QDir().mkpath(store.Path() + "/BJ");
    QLockFile otherCopy(store.RecordFile() + ".save.lock");
    ASSERT_TRUE(otherCopy.tryLock(0));
    GameProcess game(WonHandGame());
    ASSERT_FALSE(game.WaitReady().isEmpty());
    ASSERT_TRUE(game.WaitUntilCatching(SIGTERM));
    game.Send(SIGTERM);
    const QDeadlineTimer deadline(10'000);
    while (game.Pending(SIGTERM) && !deadline.hasExpired())
        QThread::msleep(1);
    game.Send(SIGINT);
    ASSERT_TRUE(game.WaitEnded());
    EXPECT_EQ(game.ExitStatus(), QProcess::CrashExit) << "the close ran to its end";
    EXPECT_FALSE(store.RecordExists());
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
