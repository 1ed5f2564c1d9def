// A copy looks at the save lock while the copy holding it lets it go: whichever two looks
// the holder's step falls between, a lock freed is taken, and only a lock's place truly
// filled by something else fails the save. The moments are made certain: this program's own
// lstat, stat, their 64-bit forms, statx and access (over the C library's) run the holder's
// step right after the first look at the lock, or the second, and so on, one case each.

#include "record/bestrecord.h"
#include "record/regini.h"
#include "rtl/modalresult.h"
#include "rtl/rtl.h"
#include "tests/support/storefolder/storefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using rtl::Exception;
using rtl::Format;

namespace {

std::mutex armLock;
std::string armedPath;
int looksLeft = 0;
std::function<void()> armedStep;

// Runs the armed step once, after the armed number of looks at its path.
void AfterLook(const char* path) {
    std::function<void()> step;
    {
        const std::lock_guard lock(armLock);
        if (!path || armedPath.empty() || armedPath != path || --looksLeft > 0)
            return;
        armedPath.clear();
        step.swap(armedStep);
    }
    const int savedErrno = errno;
    step();
    errno = savedErrno;
}

void ArmAfterLook(const QString& path, int looks, std::function<void()> step) {
    const std::lock_guard lock(armLock);
    armedPath = QFile::encodeName(path).toStdString();
    looksLeft = looks;
    armedStep = std::move(step);
}

template <typename Function> Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int lstat(const char* path, struct stat* buf) noexcept {
    static auto* next = Next<int(const char*, struct stat*)>("lstat");
    const int result = next(path, buf);
    AfterLook(path);
    return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int stat(const char* path, struct stat* buf) noexcept {
    static auto* next = Next<int(const char*, struct stat*)>("stat");
    const int result = next(path, buf);
    AfterLook(path);
    return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int lstat64(const char* path, struct stat64* buf) noexcept {
    static auto* next = Next<int(const char*, struct stat64*)>("lstat64");
    const int result = next(path, buf);
    AfterLook(path);
    return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int stat64(const char* path, struct stat64* buf) noexcept {
    static auto* next = Next<int(const char*, struct stat64*)>("stat64");
    const int result = next(path, buf);
    AfterLook(path);
    return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int statx(int dirfd, const char* path, int flags, unsigned mask, struct statx* buf) noexcept {
    static auto* next = Next<int(int, const char*, int, unsigned, struct statx*)>("statx");
    const int result = next(dirfd, path, flags, mask, buf);
    AfterLook(path);
    return result;
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int access(const char* path, int mode) noexcept {
    static auto* next = Next<int(const char*, int)>("access");
    const int result = next(path, mode);
    AfterLook(path);
    return result;
}

} // extern "C"

namespace {

// What the holder does right after the waiting copy's first look.
enum class Then { LetsGo, LetsGoAndAFolderTakesItsPlace };

struct Race {
    const char* name;
    Then then;
    bool saves;
};

void PrintTo(const Race& c, std::ostream* os) {
    *os << c.name;
}

// One save, with the holder's step after that many looks at the lock.
void Save(const Race& c, int looks) {
    StoreFolder store;
    store.WriteRecord("800", "5", "6", "t");
    const QString lockPath = store.RecordFile() + QStringLiteral(".save.lock");
    QLockFile holder(lockPath);
    ASSERT_TRUE(holder.tryLock(0));
    ArmAfterLook(lockPath, looks, [&] {
        holder.unlock();
        if (c.then == Then::LetsGoAndAFolderTakesItsPlace)
            QDir().mkdir(lockPath);
    });

    std::string failure;
    try {
        SaveRecordOnClose(900, 1, 2, mrNone);
    } catch (const Exception& e) {
        failure = e.what();
    }
    ArmAfterLook(QString(), 0, {});
    if (c.saves) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "900");
        EXPECT_FALSE(QFileInfo::exists(lockPath)) << "the lock was left";
    } else {
        EXPECT_EQ(failure, Format(kMsgWriteFailed, "Money"));
        EXPECT_EQ(store.Value("BJ\\Money", "Money"), "800");
        EXPECT_TRUE(QFileInfo(lockPath).isDir());
    }
}

class LockLetGoWhileLookedAt : public testing::TestWithParam<Race> {};

TEST_P(LockLetGoWhileLookedAt, IsTakenUnlessSomethingElseFillsItsPlace) {
    const Race& c = GetParam();
    for (int looks = 1; looks <= 12; ++looks) {
        SCOPED_TRACE("after look " + std::to_string(looks));
        Save(c, looks);
    }
}

INSTANTIATE_TEST_SUITE_P(Holders, LockLetGoWhileLookedAt,
                         testing::Values(Race{"LetsGo", Then::LetsGo, true},
                                         Race{"LetsGoAndAFolderTakesItsPlace",
                                              Then::LetsGoAndAFolderTakesItsPlace, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
