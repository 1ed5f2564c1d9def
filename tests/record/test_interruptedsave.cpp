// A save killed at any moment leaves the old record or the new one, whole, and never loses
// a record that was saved before.
//
// The kill is placed by the saver's progress, not by the clock: a random number of records
// are let through, then the saver is killed in the middle of the next ones. (A kill after a
// random delay fell within the first few records whenever the machine was busy, since each
// save then takes longer, and the kills hardly varied.) The numbers are drawn from a seed
// that every failure names; the moment of a kill also depends on the machine, so a replay
// repeats the plan of the kills, not always their exact place.

#include "tests/support/testseed.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <set>

TEST(InterruptedSave, LeavesEitherTheOldOrTheNewRecord) {
    const std::uint32_t seed = TestSeed();
    SCOPED_TRACE(SeedTrace(seed));
    QRandomGenerator random(seed);
    std::set<int> seen;
    for (int run = 0; run < 50; ++run) {
        QTemporaryDir config;
        QProcess saver;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("HOME"), config.path());
        saver.setProcessEnvironment(env);
        saver.start(QStringLiteral(SAVE_LOOP), {});
        ASSERT_TRUE(saver.waitForStarted(10000));
        ASSERT_TRUE(saver.waitForReadyRead(10000));
        const QString file = QString::fromUtf8(saver.readLine()).trimmed();
        // The record sits where QSettings keeps a user's INI file.
        ASSERT_EQ(file, config.filePath(QStringLiteral("BJ/record.ini")));
        const int letThrough = random.bounded(1, 41);
        int saved = 0;
        while (saved < letThrough) {
            if (!saver.canReadLine()) {
                ASSERT_TRUE(saver.waitForReadyRead(10000))
                    << "run " << run << ": the saver stopped";
            }
            while (saver.canReadLine() && saved < letThrough)
                saved = QString::fromUtf8(saver.readLine()).trimmed().toInt();
        }
        // Into the middle of a save: one takes a millisecond or more.
        QThread::usleep(random.bounded(1500));
        saver.kill();
        ASSERT_TRUE(saver.waitForFinished(10000));

        QSettings record(file, QSettings::IniFormat);
        record.allKeys();
        ASSERT_EQ(record.status(), QSettings::NoError) << "run " << run;
        bool ok = false;
        const int n = record.value("BJ/Win/Win").toString().toInt(&ok);
        ASSERT_TRUE(ok) << "run " << run << ": no whole record";
        EXPECT_GE(n, saved) << "run " << run << ": a saved record was lost";
        EXPECT_EQ(record.value("BJ/Money/Money").toString(), QString::number(1000 + n));
        EXPECT_EQ(record.value("BJ/Lose/Lose").toString(), QString::number(n % 7));
        EXPECT_EQ(record.value("BJ/Time/Time").toString(), QStringLiteral("T%1").arg(n));
        seen.insert(n);
    }
    // The kills fell in the middle of the saving, not only after the first record.
    EXPECT_GT(seen.size(), 10u);
}
