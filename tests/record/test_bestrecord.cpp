// Saving the best record when the table closes, and clearing it, on a real store.

#include "platform/datetime.h"
#include "platform/messagedlg.h"
#include "record/bestrecord.h"
#include "record/regini.h"
#include "rtl/rtl.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/storefolder/storefolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

using rtl::DateTimeToStr;
using rtl::Exception;
using rtl::Format;
using rtl::Now;

namespace {

// What the table hands the store as it closes, and what it keeps of the answer.
struct ClosingGame {
    int Money = 0;
    int Wins = 0;
    int Losses = 0;
    ModalResult ClearAnswer = mrNone;
    int StoredBest = 0;
};

ClosingGame Closing(int money, int wins, int losses) {
    ClosingGame state;
    state.Money = money;
    state.Wins = wins;
    state.Losses = losses;
    return state;
}

// The table's close: the save, keeping the stored best when one was read.
void Close(ClosingGame& state) {
    const std::optional<int> storedBest =
        SaveRecordOnClose(state.Money, state.Wins, state.Losses, state.ClearAnswer);
    if (storedBest)
        state.StoredBest = *storedBest;
}

struct Record {
    QString money, win, lose, time;
};

Record Stored(const StoreFolder& store) {
    return {store.Value("BJ\\Money", "Money"), store.Value("BJ\\Win", "Win"),
            store.Value("BJ\\Lose", "Lose"), store.Value("BJ\\Time", "Time")};
}

// The time text of a save made between the two moments.
bool IsSavingTime(const QString& text, const QDateTime& from, const QDateTime& to) {
    for (QDateTime t = from.addSecs(-1); t <= to.addSecs(1); t = t.addSecs(1))
        if (text == QString::fromStdString(DateTimeToStr(t)))
            return true;
    return false;
}

std::string FailureOf(ClosingGame& state) {
    try {
        Close(state);
    } catch (const Exception& failure) {
        return failure.what();
    }
    return {};
}

} // namespace

TEST(SaveRecordOnClose, FirstRunWritesAllFourValues) {
    for (int money : {0, 1, 500, 12345}) {
        StoreFolder store;
        ClosingGame state = Closing(money, 3, 4);
        const QDateTime from = Now();
        Close(state);
        const QDateTime to = Now();
        EXPECT_EQ(state.StoredBest, 0);
        const Record record = Stored(store);
        EXPECT_EQ(record.money, QString::number(money));
        EXPECT_EQ(record.win, "3");
        EXPECT_EQ(record.lose, "4");
        EXPECT_TRUE(IsSavingTime(record.time, from, to)) << record.time.toStdString();
    }
}

TEST(SaveRecordOnClose, ABankrollBelowTheRecordWritesNothingAndTiesOverwrite) {
    struct Case {
        const char* storedMoney;
        int money;
        int storedBest;
        bool saves;
    };
    const Case cases[] = {
        {"800", 300, 800, false}, {"800", 799, 800, false},   {"800", 800, 800, true},
        {"800", 801, 800, true},  {"0x1F4", 499, 500, false}, {"0x1F4", 500, 500, true},
        {"abc", 0, 0, true},      {"", 0, 0, true},           {"-20", -10, -20, true},
        {"-20", -30, -20, false},
    };
    for (const Case& c : cases) {
        StoreFolder store;
        store.WriteRecord(c.storedMoney, "9", "8", "old time");
        const QByteArray before = store.RecordBytes();
        ClosingGame state = Closing(c.money, 1, 2);
        Close(state);
        EXPECT_EQ(state.StoredBest, c.storedBest) << c.storedMoney;
        const Record record = Stored(store);
        if (c.saves) {
            EXPECT_EQ(record.money, QString::number(c.money)) << c.storedMoney << " " << c.money;
            EXPECT_EQ(record.win, "1");
            EXPECT_EQ(record.lose, "2");
            EXPECT_NE(record.time, "old time");
        } else {
            EXPECT_EQ(store.RecordBytes(), before) << c.storedMoney << " " << c.money;
        }
    }
}

TEST(SaveRecordOnClose, OnlyTheStoredBankrollIsRead) {
    // A damaged count does not stop the save; it is replaced.
    StoreFolder store;
    store.WriteRecord("100", "1, 2", "@Invalid()", "@Rect(1 2 3 4)");
    ClosingGame state = Closing(200, 5, 6);
    Close(state);
    const Record record = Stored(store);
    EXPECT_EQ(record.money, "200");
    EXPECT_EQ(record.win, "5");
    EXPECT_EQ(record.lose, "6");
}

TEST(SaveRecordOnClose, NothingIsSavedAfterTheRecordWasCleared) {
    StoreFolder store;
    WriteClearedRecord();
    const QByteArray cleared = store.RecordBytes();
    ClosingGame state = Closing(5000, 7, 1);
    state.ClearAnswer = mrYes;
    Close(state);
    EXPECT_EQ(store.RecordBytes(), cleared);
    EXPECT_EQ(Stored(store).money, "0");
}

TEST(SaveRecordOnClose, AStoredBankrollOfTheWrongTypeKeepsTheWindowOpenAndTheRecord) {
    StoreFolder store;
    store.WriteRecord("@Variant(\\0\\0\\0\\x2\\0\\0\\x3\\x20)", "1", "2", "t");
    const QByteArray before = store.RecordBytes();
    ClosingGame state = Closing(900, 1, 1);
    EXPECT_EQ(FailureOf(state), Format(kMsgBadDataType, "Money"));
    EXPECT_EQ(store.RecordBytes(), before);
    EXPECT_EQ(state.Money, 900);
}

// A record file that holds no record the store can read (junk, or a bankroll written by
// hand as "1,000", which is text that is no number) counts as no record: the first close
// saves the bankroll, whole, and the game can end.
TEST(SaveRecordOnClose, AFileThatHoldsNoReadableRecordIsReplacedAtTheFirstClose) {
    constexpr int kMegabyte = 1 << 20;
    std::vector<std::pair<std::string, QByteArray>> files;
    for (const unsigned seed : {1u, 2u, 3u}) {
        std::mt19937 random(seed);
        QByteArray junk(kMegabyte, Qt::Uninitialized);
        for (char& c : junk)
            c = static_cast<char>(random());
        files.emplace_back("random junk, seed " + std::to_string(seed), junk);
    }
    files.emplace_back("zeros", QByteArray(kMegabyte, '\0'));
    files.emplace_back("equals signs and line ends",
                       QByteArray(kMegabyte / 2, '=') + QByteArray(kMegabyte / 2, '\n'));
    files.emplace_back("thousands separator", "[BJ]\nMoney\\Money=1,000\n");
    files.emplace_back("a list", "[BJ]\nMoney\\Money=1, 2\n");
    for (const auto& [name, bytes] : files) {
        StoreFolder store;
        store.WriteRecordFile(bytes);
        ClosingGame state = Closing(500, 3, 4);
        EXPECT_EQ(FailureOf(state), "") << name;
        const Record record = Stored(store);
        EXPECT_EQ(record.money, "500") << name;
        EXPECT_EQ(record.win, "3") << name;
        EXPECT_EQ(record.lose, "4") << name;
        EXPECT_EQ(state.StoredBest, 0) << name;
    }
}

TEST(SaveRecordOnClose, AStoreThatCannotBeWrittenKeepsTheWindowOpen) {
    {
        StoreFolder store;
        store.BlockFolder();
        ClosingGame state = Closing(900, 1, 1);
        EXPECT_EQ(FailureOf(state), Format(kMsgWriteFailed, "Money"));
        EXPECT_EQ(state.Money, 900);
    }
    {
        StoreFolder store;
        store.WriteRecord("800", "3", "4", "old time");
        const QByteArray before = store.RecordBytes();
        ClosingGame state = Closing(900, 1, 1);
        {
            FileSizeLimit full(8);
            EXPECT_EQ(FailureOf(state), Format(kMsgWriteFailed, "Money"));
        }
        EXPECT_EQ(store.RecordBytes(), before);
        // Closing again once the store takes writes saves the record.
        EXPECT_EQ(FailureOf(state), "");
        EXPECT_EQ(Stored(store).money, "900");
    }
}

TEST(ClearRecord, WritesZerosAndTheTimeOfClearing) {
    StoreFolder store;
    store.WriteRecord("800", "3", "4", "old time");
    const QDateTime from = Now();
    WriteClearedRecord();
    const QDateTime to = Now();
    const Record record = Stored(store);
    EXPECT_EQ(record.money, "0");
    EXPECT_EQ(record.win, "0");
    EXPECT_EQ(record.lose, "0");
    EXPECT_TRUE(IsSavingTime(record.time, from, to)) << record.time.toStdString();
}

TEST(ClearRecord, AStoreThatCannotBeWrittenFailsTheClear) {
    StoreFolder store;
    store.BlockFolder();
    try {
        WriteClearedRecord();
        FAIL() << "no failure";
    } catch (const Exception& failure) {
        EXPECT_EQ(std::string(failure.what()), Format(kMsgWriteFailed, "Money"));
    }
}

// The table's clear handler: ask, stop unless Yes, write the cleared record, close (which
// runs the save on close).
TEST(ClearRecord, TheAnswerDecidesWhetherTheClosingGameIsSaved) {
    struct Case {
        const char* button;
        int answer;
    };
    const Case cases[] = {{"はい(&Y)", mrYes}, {"いいえ(&N)", mrNo}, {"ｷｬﾝｾﾙ", mrCancel}};
    for (const Case& c : cases) {
        StoreFolder store;
        store.WriteRecord("800", "3", "4", "old time");
        ClosingGame state = Closing(1000, 9, 9);
        {
            ErrorBoxCatcher boxes;
            boxes.SetAnswer(QString::fromUtf8(c.button));
            state.ClearAnswer = AskClearRecord();
            ASSERT_EQ(boxes.Count(), 1);
        }
        EXPECT_EQ(state.ClearAnswer, c.answer);
        if (state.ClearAnswer == mrYes)
            WriteClearedRecord();
        Close(state);
        const Record record = Stored(store);
        if (c.answer == mrYes) {
            EXPECT_EQ(record.money, "0");
            EXPECT_EQ(record.win, "0");
        } else {
            EXPECT_EQ(record.money, "1000") << c.button;
            EXPECT_EQ(record.win, "9");
        }
    }
}

// What a save leaves beside the record while it runs: its lock ("record.ini.save.lock") and
// the new file before it is renamed into place ("record.ini.saving"). Left over from a copy
// that was killed, or put there by hand, it never freezes the close and never stays: a lock
// without a live owner is broken at once, a new file never renamed is replaced, and what
// can never be taken or replaced (a folder) fails the save instead of waiting for good.
namespace {

enum class Leftover { Empty, Junk, DeadOwner, ThisProcess, PidOne, Folder };

struct LockCase {
    const char* name;
    const char* suffix;
    Leftover leftover;
    bool saves;
    // The file's time from now: left a while ago, or ahead of the clock (a clock that was
    // fast when it was left, a backup put back).
    int secondsFromNow = -60;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

// A lock file as QLockFile writes it for this process (pid, application, host, machine and
// boot), with its first two lines, the owner's pid and program, replaced when given.
QByteArray OwnLockText(const QString& folder, const QByteArray& pid = {},
                       const QByteArray& program = {}) {
    QLockFile own(folder + QStringLiteral("/own.lock"));
    if (!own.tryLock(0))
        return {};
    QFile file(folder + QStringLiteral("/own.lock"));
    QList<QByteArray> lines =
        file.open(QIODevice::ReadOnly) ? file.readAll().split('\n') : QList<QByteArray>{};
    own.unlock();
    if (lines.size() < 3)
        return {};
    if (!pid.isEmpty())
        lines[0] = pid;
    if (!program.isEmpty())
        lines[1] = program;
    return lines.join('\n');
}

// The pid of a process that has ended.
qint64 EndedProcess() {
    QProcess done;
    done.start(QStringLiteral("true"), {});
    done.waitForFinished(10'000);
    return done.processId() > 0 ? done.processId() : 999'999'999;
}

void MakeLeftover(const QString& path, Leftover leftover, int secondsFromNow) {
    if (leftover == Leftover::Folder) {
        QDir().mkpath(path);
        return;
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    if (leftover == Leftover::Junk)
        file.write("\x7f junk that names no owner \xff\n");
    if (leftover == Leftover::DeadOwner) {
        // The way QLockFile names its owner: process id, application, host.
        file.write(QByteArray::number(EndedProcess()) + "\nblackjack\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n");
    }
    // A copy killed while it saved, and a new one that has the pid the lock names: both run
    // in fresh PID namespaces (sandboxes), so both are pid 1 there. Seen from here, the lock
    // names this very process, or pid 1 with the program that runs as pid 1 here.
    const QString folder = QFileInfo(path).absolutePath();
    if (leftover == Leftover::ThisProcess) {
        const QByteArray text = OwnLockText(folder);
        ASSERT_FALSE(text.isEmpty());
        file.write(text);
    }
    if (leftover == Leftover::PidOne) {
        const QByteArray init =
            QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/1/exe"))).fileName().toUtf8();
        const QByteArray text = OwnLockText(folder, "1", init.isEmpty() ? "blackjack" : init);
        ASSERT_FALSE(text.isEmpty());
        file.write(text);
    }
    // Not one being made this moment.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(secondsFromNow),
                                 QFileDevice::FileModificationTime));
}

class LeftoverLock : public testing::TestWithParam<LockCase> {};

TEST_P(LeftoverLock, IsBrokenOrFailsTheSaveNeverFreezesIt) {
    const LockCase& c = GetParam();
    StoreFolder store;
    store.WriteRecord("800", "5", "6", "t");
    const QByteArray before = store.RecordBytes();
    const QString lock = store.RecordFile() + QString::fromLatin1(c.suffix);
    ASSERT_NO_FATAL_FAILURE(MakeLeftover(lock, c.leftover, c.secondsFromNow));

    ClosingGame state = Closing(900, 1, 2);
    if (c.saves) {
        EXPECT_EQ(FailureOf(state), "");
        EXPECT_EQ(Stored(store).money, "900");
        EXPECT_FALSE(QFileInfo::exists(lock)) << "the leftover is left";
    } else {
        EXPECT_EQ(FailureOf(state), Format(kMsgWriteFailed, "Money"));
        EXPECT_EQ(store.RecordBytes(), before);
        EXPECT_TRUE(QFileInfo(lock).isDir()) << "what stood in the lock's place was removed";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Locks, LeftoverLock,
    testing::Values(
        LockCase{"EmptySaveLock", ".save.lock", Leftover::Empty, true},
        LockCase{"JunkSaveLock", ".save.lock", Leftover::Junk, true},
        LockCase{"SaveLockOfAnEndedProcess", ".save.lock", Leftover::DeadOwner, true},
        LockCase{"EmptySaveLockDatedAhead", ".save.lock", Leftover::Empty, true, 600},
        LockCase{"JunkSaveLockDatedADayAhead", ".save.lock", Leftover::Junk, true, 86'400},
        LockCase{"SaveLockOfAnEndedProcessDatedAhead", ".save.lock", Leftover::DeadOwner, true,
                 86'400},
        LockCase{"SaveLockNamingThisProcess", ".save.lock", Leftover::ThisProcess, true},
        LockCase{"SaveLockOfPidOneOfAnotherNamespace", ".save.lock", Leftover::PidOne, true},
        LockCase{"FolderAsSaveLock", ".save.lock", Leftover::Folder, false},
        LockCase{"EmptyNewFile", ".saving", Leftover::Empty, true},
        LockCase{"JunkNewFile", ".saving", Leftover::Junk, true},
        LockCase{"FolderAsNewFile", ".saving", Leftover::Folder, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

// Another copy holds the save lock longer than the wait (its disk has stalled): this save
// fails rather than write without the lock, so it cannot replace the record that copy is
// about to put in place. The holder's lock is left alone.
TEST(SaveRecordOnClose, ALockHeldByALiveCopyFailsTheSaveInsteadOfWritingWithoutIt) {
    StoreFolder store;
    store.WriteRecord("800", "5", "6", "t");
    const QByteArray before = store.RecordBytes();
    QLockFile other(store.RecordFile() + QStringLiteral(".save.lock"));
    ASSERT_TRUE(other.tryLock(0));
    ClosingGame state = Closing(900, 1, 2);
    EXPECT_EQ(FailureOf(state), Format(kMsgWriteFailed, "Money"));
    EXPECT_EQ(store.RecordBytes(), before);
    qint64 pid = 0;
    QString host, application;
    EXPECT_TRUE(other.getLockInfo(&pid, &host, &application));
    EXPECT_EQ(pid, QCoreApplication::applicationPid()) << "the live copy's lock was broken";
    other.unlock();
    EXPECT_EQ(FailureOf(state), "") << "once it is free the save goes through";
    EXPECT_EQ(Stored(store).money, "900");
}
