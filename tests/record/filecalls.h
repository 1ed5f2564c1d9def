#pragma once
// The calls of this process that put a file on disk (fsync, fdatasync) and that move a file
// into another's place (rename, renameat, renameat2), noted in the order they are made
// with the files they name, while a FileCalls is alive.
//
// The program defines these functions over the C library's, which they then call: a test
// program that links filecalls.cpp sees the calls of its own code and of the libraries it
// loads, and each call still does what it always does.

#include <string>
#include <vector>

struct FileCall {
    enum class Kind { Sync, Rename };
    Kind kind = Kind::Sync;
    // A synced file or folder by the path the system has for it; a moved file's old path,
    // its folder's path resolved.
    std::string path;
    std::string to;      // the new path of a moved file, its folder's path resolved
    long long size = -1; // the size of a synced file at the sync; -1 for anything else
};

class FileCalls {
public:
    FileCalls();
    ~FileCalls();
    FileCalls(const FileCalls&) = delete;
    FileCalls& operator=(const FileCalls&) = delete;

    // The calls noted so far.
    std::vector<FileCall> Calls() const;
};

// "sync <path> (<size> bytes)", "sync <folder>" or "rename <path> -> <to>".
std::string Describe(const FileCall& call);
