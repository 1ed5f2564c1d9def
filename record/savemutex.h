#pragma once
// Serialises the saves of the record across the copies of the game on Windows, where the
// store is the registry and takes no lock of its own: two copies closing at once would both
// read the old best and both write, and the lower bankroll, written last, would replace the
// higher one. Held from the read of the stored best to the last written value, it makes a
// second copy wait and then read the first one's record. Elsewhere the record file's own
// lock does this (bestrecord.cpp), and this object does nothing.

class RecordSaveMutex {
public:
    // Takes the named mutex, waiting up to kRecordMutexWaitMs for another copy's save. A
    // copy that ended while it held it (killed in the middle of a save) leaves it abandoned,
    // and it is taken at once: each value is written whole, so each holds its old or its
    // new value. Throws kMsgWriteFailed for Money when it is held past the wait (a copy
    // stopped in the middle of its save) or cannot be made.
    RecordSaveMutex();
#ifdef _WIN32
    ~RecordSaveMutex();
#endif
    RecordSaveMutex(const RecordSaveMutex&) = delete;
    RecordSaveMutex& operator=(const RecordSaveMutex&) = delete;

#ifdef _WIN32
private:
    void* handle_ = nullptr;
#endif
};

// The mutex's name, for all copies of this user's session.
inline constexpr const wchar_t* kRecordMutexName = L"Local\\BlackJack.RecordSave";
// One save takes some milliseconds, many copies closing together some tens; a copy that
// holds the mutex this long does not move on.
inline constexpr unsigned kRecordMutexWaitMs = 10'000;
