#include "record/bestrecord.h"

#include "platform/datetime.h"
#include "platform/messagedlg.h"
#include "platform/rtl.h"
#include "record/regini.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <memory>

using rtl::DateTimeToStr;
using rtl::Exception;
using rtl::Format;
using rtl::Now;

namespace {

QString FromUtf8(const char* text) {
    return QString::fromUtf8(text);
}

#ifndef Q_OS_WIN

// How long a save waits for another copy's save to end. A save takes some milliseconds, ten
// copies closing together well under a second; a lock held longer than this is a store that
// does not answer (a stalled disk), and the save fails rather than go on without the lock.
constexpr int kLockWaitMs = 2'000;
// A lock file is made empty and its owner written into it a moment later. Past this age, a
// lock file that names no owner (empty, or junk) is one that no one will ever finish.
constexpr qint64 kOwnerlessLockMs = 1'000;

[[noreturn]] void StoreUnavailable() {
    throw Exception(Format(kMsgWriteFailed, kMoneyName));
}

// Removes a lock file that names no owner and is old enough not to be one being made. False
// when something that is not a file stands in the lock's place: it can never be taken.
bool ClearOwnerlessLock(const QString& path) {
    // Every question below is answered from this one look: asked one by one, the first
    // (does it exist?) and the next (is it a file?) could see a lock before and after its
    // owner let it go, and a lock just freed would read as something that is not a file.
    QFileInfo info(path);
    info.stat();
    if (!info.exists() && !info.isSymLink())
        return true;
    if (!info.isFile() || info.isSymLink())
        return false;
    qint64 pid = 0;
    QString host, application;
    if (QLockFile(path).getLockInfo(&pid, &host, &application))
        return true; // owned: QLockFile breaks it when the owner process is gone
    if (info.lastModified().msecsTo(QDateTime::currentDateTime()) >= kOwnerlessLockMs)
        QFile::remove(path);
    return true;
}

// Takes the lock file at path, waiting up to kLockWaitMs for its owner. A lock whose owner
// process is gone, or that names none, is stale and broken; a live owner's lock is never
// broken for its age (a save held up by a slow disk keeps it). Null when the lock cannot
// even be made (a folder that cannot be written: the save then fails as it would without
// it); throws when it is held past the wait or cannot ever be taken.
std::unique_ptr<QLockFile> TakeLock(const QString& path) {
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(kLockWaitMs);
    while (true) {
        if (!ClearOwnerlessLock(path))
            StoreUnavailable();
        if (lock->tryLock(0))
            return lock;
        if (lock->error() != QLockFile::LockFailedError)
            return nullptr;
        if (deadline.hasExpired())
            StoreUnavailable();
        QThread::msleep(10);
    }
}

#endif

// Two copies of the game closing at the same moment must not both read the old record and
// then both write: the lower bankroll, written last, would replace the higher one saved a
// moment before. Every save, from the read of the stored best to the new file in place, is
// done under a lock file beside the record file, and a copy that finds it held waits for
// it and then reads the stored best afresh.
std::unique_ptr<QLockFile> LockRecordFile() {
#ifdef Q_OS_WIN
    return nullptr; // the registry
#else
    const QFileInfo record(TRegIniFile(FromUtf8(kRecordRoot)).FileName());
    QDir().mkpath(record.absolutePath());
    return TakeLock(record.absoluteFilePath() + QStringLiteral(".save.lock"));
#endif
}

} // namespace

std::optional<int> SaveRecordOnClose(int money, int wins, int losses, ModalResult clearAnswer) {
    if (clearAnswer == mrYes)
        return std::nullopt;
    const std::unique_ptr<QLockFile> lock = LockRecordFile();
    int storedBest = 0;
    {
        TRegIniFile regFile(FromUtf8(kRecordRoot));
        storedBest = regFile.ReadInteger(FromUtf8(kMoneySection), FromUtf8(kMoneyName), 0);
    }
    if (money < storedBest)
        return storedBest;
    TRegIniFile regFile(FromUtf8(kRecordRoot));
    regFile.WriteInteger(FromUtf8(kMoneySection), FromUtf8(kMoneyName), money);
    regFile.WriteInteger(FromUtf8(kWinSection), FromUtf8(kWinName), wins);
    regFile.WriteInteger(FromUtf8(kLoseSection), FromUtf8(kLoseName), losses);
    regFile.WriteString(FromUtf8(kTimeSection), FromUtf8(kTimeName),
                        QString::fromStdString(DateTimeToStr(Now())));
    regFile.UpdateFile();
    return storedBest;
}

ModalResult AskClearRecord() {
    return MessageDlgWarning(FromUtf8(kClearQuestion));
}

void WriteClearedRecord() {
    const std::unique_ptr<QLockFile> lock = LockRecordFile();
    TRegIniFile regFile(FromUtf8(kRecordRoot));
    regFile.WriteString(FromUtf8(kMoneySection), FromUtf8(kMoneyName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kWinSection), FromUtf8(kWinName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kLoseSection), FromUtf8(kLoseName), QStringLiteral("0"));
    regFile.WriteString(FromUtf8(kTimeSection), FromUtf8(kTimeName),
                        QString::fromStdString(DateTimeToStr(Now())));
    regFile.UpdateFile();
}
