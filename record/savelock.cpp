#include "record/savelock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifndef Q_OS_WIN

#include <sys/stat.h>

namespace {

// How long a save waits for the saves of other copies while none of them moves on. One save
// takes some milliseconds; a lock whose holder shows nothing new for this long is held by a
// store that does not answer (a stalled disk, a stopped copy), and the save fails rather
// than go on without the lock.
constexpr int kStalledLockMs = 2'000;
// How long a save waits in all, however the saves ahead of it move on: many copies closing
// at once on a slow disk take a few seconds; no sane disk takes this long.
constexpr int kLockWaitMs = 30'000;
// A lock file is made empty and its owner written into it a moment later. A lock file that
// names no owner (empty, or junk) and whose time is further than this from now, either way
// (a clock that was fast, a backup put back), is one that no one will ever finish.
constexpr qint64 kOwnerlessLockMs = 1'000;

// One file as a look at it finds it; equal looks saw the same file unchanged.
struct FileLook {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};

    friend bool operator==(const FileLook& a, const FileLook& b) {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
               a.mode == b.mode && a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
               a.modified.tv_nsec == b.modified.tv_nsec;
    }
};

FileLook Look(const QString& path) {
    FileLook look;
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return look;
    look.exists = true;
    look.device = info.st_dev;
    look.inode = info.st_ino;
    look.mode = info.st_mode;
    look.size = info.st_size;
    look.modified = info.st_mtim;
    return look;
}

// What the saves of other copies show of themselves: the lock (a new holder makes a new
// file), the new file being written beside the old one, and the file renamed into place.
struct SaveProgress {
    FileLook lock, saving, record;

    friend bool operator==(const SaveProgress&, const SaveProgress&) = default;
};

SaveProgress LookAtSaves(const QString& lockPath, const QString& storePath) {
    return {Look(lockPath), Look(storePath + QStringLiteral(".saving")), Look(storePath)};
}

// Whether the lock file seen by this look names no owner and is old enough not to be one
// being made.
bool IsOwnerless(const QString& path, const FileLook& look) {
    qint64 pid = 0;
    QString host, application;
    if (QLockFile(path).getLockInfo(&pid, &host, &application))
        return false; // owned: QLockFile breaks it when the owner process is gone
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(look.modified.tv_sec) * 1000 +
                                                              look.modified.tv_nsec / 1'000'000);
    return qAbs(modified.msecsTo(QDateTime::currentDateTime())) >= kOwnerlessLockMs;
}

// Removes a lock file that names no owner and is old enough not to be one being made. False
// when something that is not a file stands in the lock's place: it can never be taken.
bool ClearOwnerlessLock(const QString& path) {
    // Every question below is answered from one look: asked one by one, the first (does it
    // exist?) and the next (is it a file?) could see a lock before and after its owner let it
    // go, and a lock just freed would read as something that is not a file.
    const FileLook look = Look(path);
    if (!look.exists)
        return true;
    if (!S_ISREG(look.mode))
        return false;
    if (!IsOwnerless(path, look))
        return true;
    // Another copy may clear the same lock at the same moment and a third take the lock
    // straight after: removed then, the third's lock would go. Lock files are cleared under
    // the lock QLockFile clears its own stale ones under, and only while the same file,
    // unchanged, still stands there.
    QLockFile clearing(path + QStringLiteral(".rmlock"));
    if (!clearing.tryLock(0))
        return true;
    const FileLook again = Look(path);
    if (again == look && IsOwnerless(path, again))
        QFile::remove(path);
    return true;
}

} // namespace

std::unique_ptr<QLockFile> TakeSaveLock(const QString& path, const QString& storePath,
                                        bool& unavailable) {
    unavailable = false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    const QDeadlineTimer deadline(kLockWaitMs);
    QDeadlineTimer stalled(kStalledLockMs);
    SaveProgress seen = LookAtSaves(path, storePath);
    while (true) {
        if (!ClearOwnerlessLock(path)) {
            unavailable = true;
            return nullptr;
        }
        if (lock->tryLock(0))
            return lock;
        if (lock->error() != QLockFile::LockFailedError)
            return nullptr;
        const SaveProgress now = LookAtSaves(path, storePath);
        if (now != seen) {
            seen = now;
            stalled.setRemainingTime(kStalledLockMs);
        }
        if (deadline.hasExpired() || stalled.hasExpired()) {
            unavailable = true;
            return nullptr;
        }
        QThread::msleep(10);
    }
}

#else

std::unique_ptr<QLockFile> TakeSaveLock(const QString& path, const QString&, bool& unavailable) {
    // Windows' lock files name their owner from the start, and QLockFile breaks the lock of
    // an owner that is gone.
    constexpr int kLockWaitMs = 30'000;
    unavailable = false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);
    if (lock->tryLock(kLockWaitMs))
        return lock;
    unavailable = lock->error() == QLockFile::LockFailedError;
    return nullptr;
}

#endif
