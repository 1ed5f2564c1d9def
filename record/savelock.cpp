#include "record/savelock.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#ifndef Q_OS_WIN

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

// What the lock file seen by this look says of its owner: it names one, it names none and is
// old enough not to be one being made, or it names none yet.
enum class Owner { Named, None, NotYet };

Owner OwnerOf(const QString& path, const FileLook& look) {
    qint64 pid = 0;
    QString host, application;
    if (QLockFile(path).getLockInfo(&pid, &host, &application))
        return Owner::Named;
    const QDateTime modified = QDateTime::fromMSecsSinceEpoch(qint64(look.modified.tv_sec) * 1000 +
                                                              look.modified.tv_nsec / 1'000'000);
    return qAbs(modified.msecsTo(QDateTime::currentDateTime())) >= kOwnerlessLockMs ? Owner::None
                                                                                    : Owner::NotYet;
}

// Whether a living process holds the lock file. QLockFile takes an advisory lock (flock) on
// the file as it makes it, before it names its owner there, and keeps it until it lets the
// lock go; the kernel lets go of it when the holder ends, however it ends. The process id the
// file names can mislead: a copy run in a fresh PID namespace (a sandbox, a container) is
// pid 1 there, as the dead copy that left the lock was, and a lock that names this very
// process is not one it holds (each save takes the lock afresh). Unknown where the file
// system keeps no such locks, or the file cannot be opened.
enum class Holder { Living, None, Unknown };

// With fd, the descriptor that now holds the lock in the holder's place is left open there
// (or -1), so that no one can take it before the file is removed.
Holder LockHolder(const QString& path, int* fd = nullptr) {
    const int opened = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (opened < 0)
        return Holder::Unknown;
    Holder holder = Holder::None;
    if (::flock(opened, LOCK_EX | LOCK_NB) != 0)
        holder = errno == EWOULDBLOCK ? Holder::Living : Holder::Unknown;
    if (fd && holder == Holder::None) {
        *fd = opened;
        return holder;
    }
    ::close(opened);
    return holder;
}

// Removes the lock file at path when no one will ever let it go: one that names no owner and
// is old enough not to be one being made, or one that names an owner while no living process
// holds it. A holder lets go of the file a moment before it removes it, so an owned lock is
// taken for abandoned only when it stood there unheld and unchanged at an earlier look too
// (unheldSeen keeps that look between calls). False when something that is not a file stands
// in the lock's place: it can never be taken.
bool ClearAbandonedLock(const QString& path, std::optional<FileLook>& unheldSeen) {
    // Every question below is answered from one look: asked one by one, the first (does it
    // exist?) and the next (is it a file?) could see a lock before and after its owner let it
    // go, and a lock just freed would read as something that is not a file.
    const FileLook look = Look(path);
    if (!look.exists)
        return true;
    if (!S_ISREG(look.mode))
        return false;
    const Owner owner = OwnerOf(path, look);
    if (owner == Owner::NotYet)
        return true;
    const bool ownerless = owner == Owner::None;
    if (!ownerless) {
        const bool unheld = LockHolder(path) == Holder::None;
        const bool seenBefore = unheld && unheldSeen == look;
        unheldSeen = unheld ? std::optional<FileLook>(look) : std::nullopt;
        if (!seenBefore)
            return true;
    }
    // Another copy may clear the same lock at the same moment and a third take the lock
    // straight after: removed then, the third's lock would go. Lock files are cleared under
    // the lock QLockFile clears its own stale ones under, and only while the same file,
    // unchanged, still stands there.
    QLockFile clearing(path + QStringLiteral(".rmlock"));
    if (!clearing.tryLock(0))
        return true;
    if (ownerless) {
        const FileLook again = Look(path);
        if (again == look && OwnerOf(path, again) == Owner::None)
            QFile::remove(path);
        return true;
    }
    // Held here while it is removed, and only if the file held is the one still in place.
    int held = -1;
    if (LockHolder(path, &held) == Holder::None) {
        struct stat info {};
        const FileLook again = Look(path);
        if (::fstat(held, &info) == 0 && again == look && info.st_dev == look.device &&
            info.st_ino == look.inode)
            QFile::remove(path);
    }
    if (held >= 0)
        ::close(held);
    unheldSeen.reset();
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
    std::optional<FileLook> unheldSeen;
    while (true) {
        if (!ClearAbandonedLock(path, unheldSeen)) {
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
