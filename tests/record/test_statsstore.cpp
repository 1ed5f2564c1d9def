// The statistics store on real files in a temporary folder, beside a real record: hands
// added by two processes at once, a process killed right after an add, a damaged store, a
// store that cannot be written.

#include "record/bestrecord.h"
#include "record/statsstore.h"
#include "tests/support/savedenvironment.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using skill::HandResult;
using skill::Outcome;
using skill::Totals;

// Builds hands with known figures, feeds them to StatsStore and compares the totals with sums
// worked out here. AddHand is expected to reach the disk at once; a hand that cannot be written
// stays pending in memory until Flush. What a store object remembers could hide a bad file, so
// results are mostly read back through a second StatsStore on the same path. The adder processes
// are a separate program that gets the file, a number of hands and a stake as arguments.
HandResult Hand(int stake, long long net, Outcome outcome, skill::Rin mistakeCost) {
    HandResult hand;
    hand.stake = stake;
    hand.net = net;
    // Integer division drops the fraction: a stake of 100 gives 1300 + 59 = 1359, and a stake of 7
    // gives 91 + 4 = 95.
    hand.expected = stake * 13 + 598 * stake / 1000;
    hand.mistakeCost = mistakeCost;
    hand.mistakes = mistakeCost > 0 ? 1 : 0;
    hand.decisions = 2;
    hand.bestDecisions = hand.decisions - hand.mistakes;
    // Luck is what remains of the net result, turned into rin, once the expectation and the cost
    // of mistakes are taken out. So expected - mistakeCost + luck equals the net again.
    hand.luck = net * skill::kRinPerYen - hand.expected + mistakeCost;
    hand.variance = 1.0698892282 * stake * stake;
    hand.outcome = outcome;
    return hand;
}

// A missing file and an empty one both give an empty array, so a test that must tell them apart
// also checks that the file exists.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Makes the parent folders first, since the store's folder may not exist yet. A failed ASSERT
// leaves only this helper.
void Write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// GoogleTest makes a new fixture for each test, so every test starts with its own folder, a record
// in it and no statistics file.
class StatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { folder_.WriteRecord("12345", "6", "7", "2026/12/31 23:59:59"); }

    QString StatsFile() const {
        return folder_.Path() + QStringLiteral("/state/BJ/statistics.ini");
    }

    StoreFolder folder_;
};

TEST_F(StatsStoreTest, KeepsEveryFigureAcrossRunsAndClearsOnlyItself) {
    const QByteArray record = folder_.RecordBytes();
    Totals expected;
    {
        StatsStore store(StatsFile());
        EXPECT_EQ(store.Load(), Totals{}); // no store yet
        const HandResult hands[] = {
            Hand(100, 100, Outcome::Win, 0), Hand(100, -100, Outcome::Bust, 12'345),
            Hand(7, 21, Outcome::SevenCards, 1), Hand(50, 0, Outcome::Draw, 0)};
        for (const HandResult& hand : hands) {
            EXPECT_TRUE(store.AddHand(hand));
            expected.Add(hand);
            // Known answers from memory, so this checks the running sum; the file itself is
            // checked by the second store below.
            EXPECT_EQ(store.Known(), expected);
        }
        EXPECT_TRUE(store.Problem().isEmpty());
        EXPECT_EQ(store.Pending(), 0);
    }
    StatsStore again(StatsFile());
    EXPECT_EQ(again.Load(), expected); // the variance sum too, to the last bit
    EXPECT_TRUE(again.Problem().isEmpty());

    EXPECT_TRUE(again.Clear());
    // A new store object shows that Clear emptied the file and not just the totals held in memory.
    EXPECT_EQ(StatsStore(StatsFile()).Load(), Totals{});
    EXPECT_EQ(folder_.RecordBytes(), record);
}

TEST_F(StatsStoreTest, TwoProcessesAddingAtOnceLoseNoHand) {
    // Both sets whole means 300 hands, 150 + 150000 = 150150 staked and a mistake cost of 2 *
    // 11325 = 22650. The stakes of 1 and 1000 differ so that the staked sum shows which process
    // lost a hand.
    constexpr int kEach = 150;
    QProcess first, second;
    first.start(QStringLiteral(STATS_ADD_LOOP), {StatsFile(), QString::number(kEach), "1"});
    second.start(QStringLiteral(STATS_ADD_LOOP), {StatsFile(), QString::number(kEach), "1000"});
    for (QProcess* adder : {&first, &second}) {
        ASSERT_TRUE(adder->waitForFinished(120'000));
        EXPECT_EQ(adder->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(adder->exitCode(), 0) << adder->readAllStandardError().constData();
    }
    StatsStore store(StatsFile());
    const Totals totals = store.Load();
    EXPECT_EQ(totals.hands, 2 * kEach);
    EXPECT_EQ(totals.staked, kEach * 1 + kEach * 1000);
    // Each process's hands n = 1..kEach cost n rin: both sets whole.
    EXPECT_EQ(totals.mistakeCost, 2 * (kEach * (kEach + 1) / 2));
    EXPECT_TRUE(store.Problem().isEmpty());
}

TEST_F(StatsStoreTest, AHandAddedBeforeAKillStays) {
    for (int run = 0; run < 10; ++run) {
        QProcess adder;
        // With a count of 0 the adder goes on until it is killed.
        adder.start(QStringLiteral(STATS_ADD_LOOP), {StatsFile(), "0", "10"});
        ASSERT_TRUE(adder.waitForStarted(10'000));
        // Kills after 3, 10, 17 and so on up to 66 reported hands, so that the kill lands at
        // different points of the adder's work.
        const int letThrough = 3 + run * 7;
        int added = 0;
        while (added < letThrough) {
            // Only whole lines are parsed; half a number read from the pipe would give a wrong
            // count.
            if (!adder.canReadLine()) {
                ASSERT_TRUE(adder.waitForReadyRead(10'000)) << "the adder stopped";
            }
            while (adder.canReadLine() && added < letThrough)
                added = QString::fromUtf8(adder.readLine()).trimmed().toInt();
        }
        adder.kill(); // SIGKILL
        ASSERT_TRUE(adder.waitForFinished(10'000));
        // It went on adding until the kill: the last number it printed is in.
        while (adder.canReadLine())
            added = std::max(added, QString::fromUtf8(adder.readLine()).trimmed().toInt());
        StatsStore store(StatsFile());
        const Totals totals = store.Load();
        ASSERT_TRUE(store.Problem().isEmpty()) << qPrintable(store.Problem());
        // Every hand it said was in, and at most the one it was adding.
        EXPECT_GE(totals.hands, added);
        // The adder may have stored a hand and been killed before printing its number, hence one
        // more than reported is allowed.
        EXPECT_LE(totals.hands, added + 1);
        // The next run counts from 1 again, so hands left over here would break its upper bound.
        ASSERT_TRUE(store.Clear());
    }
}

TEST_F(StatsStoreTest, SetsADamagedOrForeignStoreAsideAndStartsAfresh) {
    const QByteArray record = folder_.RecordBytes();
    QByteArray whole = StatsText([] {
        Totals totals;
        totals.Add(Hand(100, 100, Outcome::Win, 0));
        return totals;
    }());
    QByteArray edited = whole;
    // The text stays well formed and only the count is wrong, so the store has to notice that the
    // figures were changed, not just that they parse.
    edited.replace("Hands=1", "Hands=9");
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The newer format is made from a copy because replace changes the array it is called on, and
    // whole must stay as it was.
    const Case cases[] = {
        {"binary junk", QByteArray("\x00\xff\x13garbage\x01", 11)},
        {"cut short", whole.left(whole.size() / 2)},
        {"a count changed by hand", edited},
        {"another program's settings", "[General]\nColour=blue\n"},
        {"a newer format", QByteArray(whole).replace("BJ statistics 1", "BJ statistics 2")},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frees the plain .damaged name; otherwise the second case would be set aside under a
        // numbered name and the checks below would look at the first case's file.
        QFile::remove(StatsFile() + QStringLiteral(".damaged"));
        Write(StatsFile(), c.bytes);
        StatsStore store(StatsFile());
        EXPECT_EQ(store.Load(), Totals{});
        const QString aside = StatsFile() + QStringLiteral(".damaged");
        // Needed beside the comparison of bytes: in the empty case a missing file would compare
        // equal too.
        EXPECT_TRUE(QFileInfo::exists(aside));
        EXPECT_EQ(Bytes(aside), c.bytes);
        EXPECT_TRUE(store.Problem().contains(aside)) << qPrintable(store.Problem());
        EXPECT_TRUE(store.Problem().contains(QStringLiteral("壊れて")));
        // Counting goes on afresh, and the message stays for the run.
        EXPECT_TRUE(store.AddHand(Hand(10, 10, Outcome::Win, 0)));
        EXPECT_FALSE(store.Problem().isEmpty());
        StatsStore next(StatsFile());
        // One hand, not more: nothing from the damaged file was carried into the new count.
        EXPECT_EQ(next.Load().hands, 1);
        EXPECT_TRUE(next.Problem().isEmpty());
        EXPECT_EQ(folder_.RecordBytes(), record);
    }
    // A second damaged store goes beside the first, which stays.
    Write(StatsFile(), "junk\n");
    StatsStore store(StatsFile());
    // Load is called for its effect of moving the junk aside. The last case of the loop left its
    // .damaged file, so this one must become .damaged-2.
    store.Load();
    EXPECT_EQ(Bytes(StatsFile() + QStringLiteral(".damaged-2")), QByteArray("junk\n"));
    EXPECT_TRUE(QFileInfo::exists(StatsFile() + QStringLiteral(".damaged")));
}

TEST_F(StatsStoreTest, AStoreThatCannotBeWrittenSaysSoAndKeepsTheHandForLater) {
    const QString blocked = folder_.Path() + QStringLiteral("/blocked");
    // A plain file in the middle of the path stops the folder from being made even for root, whom
    // permission bits would not stop.
    Write(blocked, "a file where the store's folder should be\n");
    const QString path = blocked + QStringLiteral("/BJ/statistics.ini");
    StatsStore store(path);
    EXPECT_FALSE(store.AddHand(Hand(100, 100, Outcome::Win, 0)));
    EXPECT_TRUE(store.Problem().contains(QStringLiteral("保存できませんでした")))
        << qPrintable(store.Problem());
    EXPECT_EQ(store.Pending(), 1);
    // Load must not drop the pending hand just because there is no file to read.
    EXPECT_EQ(store.Load().hands, 1); // what this run holds
    EXPECT_FALSE(store.AddHand(Hand(100, -100, Outcome::Loss, 0)));
    EXPECT_EQ(store.Pending(), 2);
    EXPECT_EQ(store.Known().hands, 2);

    // Once it can be written, the close's Flush puts both hands in.
    ASSERT_TRUE(QFile::remove(blocked));
    EXPECT_TRUE(store.Flush());
    // A failed write stops being a problem once the hands are stored, unlike the damage message,
    // which stays for the run.
    EXPECT_TRUE(store.Problem().isEmpty());
    EXPECT_EQ(StatsStore(path).Load().hands, 2);
}

TEST_F(StatsStoreTest, NeverReplacesWhatIsNotAFile) {
    // A folder now has the store's file name. Unlike a damaged file, it must stay where it is, and
    // the add must fail.
    ASSERT_TRUE(QDir().mkpath(StatsFile()));
    StatsStore store(StatsFile());
    EXPECT_FALSE(store.AddHand(Hand(100, 100, Outcome::Win, 0)));
    EXPECT_FALSE(store.Problem().isEmpty());
    EXPECT_TRUE(QFileInfo(StatsFile()).isDir());
}

TEST(StatsStoreLocation, FollowsXdgStateHome) {
    const SavedEnvironment saved{"XDG_STATE_HOME"};
    const QString home = QDir::homePath();
    struct Case {
        const char* state; // nullptr: unset
        QString file;
    };
    // Only an absolute path in valid UTF-8 is followed. A relative path, a stray byte, an empty
    // value and an unset variable all lead to .local/state in the home folder.
    const Case cases[] = {
        {"/tmp/bj-state", QStringLiteral("/tmp/bj-state/BJ/statistics.ini")},
        {"relative/state", home + QStringLiteral("/.local/state/BJ/statistics.ini")},
        {"/tmp/bj-\xff-state", home + QStringLiteral("/.local/state/BJ/statistics.ini")},
        {"", home + QStringLiteral("/.local/state/BJ/statistics.ini")},
        {nullptr, home + QStringLiteral("/.local/state/BJ/statistics.ini")},
    };
    for (const Case& c : cases) {
        if (c.state)
            qputenv("XDG_STATE_HOME", c.state);
        else
            qunsetenv("XDG_STATE_HOME");
        // The store is made after the variable is set, once for each case, so the location has to
        // follow the current environment. Nothing is loaded or saved here, so the real home folder
        // is not written to.
        EXPECT_EQ(StatsStore().Location(), c.file) << (c.state ? c.state : "(unset)");
    }
}

} // namespace
