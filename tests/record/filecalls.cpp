#include "tests/record/filecalls.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

// Null while no FileCalls is alive.
std::vector<FileCall>*& Noted() {
    static std::vector<FileCall>* noted = nullptr;
    return noted;
}

// The C library's own function of that name.
template <typename Function> Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

std::string PathOfDescriptor(int fd) {
    char path[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = readlink(link.c_str(), path, sizeof path);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : "fd " + link;
}

// A path as given to a call relative to the folder dirfd, made absolute, its folder
// resolved as the system names it (the file itself may not exist, or no longer).
std::string PathAt(int dirfd, const char* path) {
    std::string full = path;
    if (full.empty() || full.front() != '/') {
        std::string base;
        if (dirfd == AT_FDCWD) {
            char cwd[PATH_MAX];
            base = getcwd(cwd, sizeof cwd) ? cwd : "";
        } else {
            base = PathOfDescriptor(dirfd);
        }
        full = base + '/' + full;
    }
    const std::size_t slash = full.rfind('/');
    if (char* folder = realpath(full.substr(0, slash).c_str(), nullptr)) {
        full = std::string(folder) + full.substr(slash);
        std::free(folder);
    }
    return full;
}

void Note(FileCall call) {
    const int savedErrno = errno;
    {
        std::lock_guard lock(Lock());
        if (Noted())
            Noted()->push_back(std::move(call));
    }
    errno = savedErrno;
}

bool Noting() {
    std::lock_guard lock(Lock());
    return Noted() != nullptr;
}

void NoteSync(int fd) {
    if (!Noting())
        return;
    struct stat info {};
    const bool file = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    const long long size = file ? static_cast<long long>(info.st_size) : -1;
    Note({FileCall::Kind::Sync, PathOfDescriptor(fd), {}, size});
}

void NoteRename(int fromDir, const char* from, int toDir, const char* to) {
    if (Noting())
        Note({FileCall::Kind::Rename, PathAt(fromDir, from), PathAt(toDir, to), -1});
}

} // namespace

// Each call is noted before it is made: the moved file's folder is resolved while the file
// still has its old name. (The C library's declarations name the parameters with names
// reserved to it, which these definitions cannot take.)
extern "C" {

int fsync(int fd) {
    NoteSync(fd);
    return Next<int(int)>("fsync")(fd);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int fdatasync(int fd) {
    NoteSync(fd);
    return Next<int(int)>("fdatasync")(fd);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int rename(const char* from, const char* to) noexcept {
    NoteRename(AT_FDCWD, from, AT_FDCWD, to);
    return Next<int(const char*, const char*)>("rename")(from, to);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept {
    NoteRename(fromDir, from, toDir, to);
    return Next<int(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name)
int renameat2(int fromDir, const char* from, int toDir, const char* to,
              unsigned int flags) noexcept {
    NoteRename(fromDir, from, toDir, to);
    return Next<int(int, const char*, int, const char*, unsigned int)>("renameat2")(
        fromDir, from, toDir, to, flags);
}

} // extern "C"

FileCalls::FileCalls() {
    std::lock_guard lock(Lock());
    Noted() = new std::vector<FileCall>;
}

FileCalls::~FileCalls() {
    std::lock_guard lock(Lock());
    delete Noted();
    Noted() = nullptr;
}

std::vector<FileCall> FileCalls::Calls() const {
    std::lock_guard lock(Lock());
    return *Noted();
}

std::string Describe(const FileCall& call) {
    if (call.kind == FileCall::Kind::Rename)
        return "rename " + call.path + " -> " + call.to;
    if (call.size < 0)
        return "sync " + call.path;
    return "sync " + call.path + " (" + std::to_string(call.size) + " bytes)";
}
