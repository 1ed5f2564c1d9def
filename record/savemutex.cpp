/*
 * On Windows, holds a named mutex from constructor to destructor, so the object's lifetime is the
 * span in which other copies wait; elsewhere the object is empty.
 */
#include "record/savemutex.h"

#ifdef _WIN32
#include "record/bestrecord.h"
#include "record/regini.h"
#include "rtl/rtl.h"

#include <windows.h>

RecordSaveMutex::RecordSaveMutex() {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kRecordMutexName);
    if (!mutex)
        throw rtl::Exception(
            rtl::Format(rtl::Translated("TRegIniFile", kMsgWriteFailed), kMoneyName));
    const DWORD waited = WaitForSingleObject(mutex, kRecordMutexWaitMs);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        // The destructor does not run when the constructor throws, so the handle is closed here.
        CloseHandle(mutex);
        throw rtl::Exception(
            rtl::Format(rtl::Translated("TRegIniFile", kMsgWriteFailed), kMoneyName));
    }
    handle_ = mutex;
}

RecordSaveMutex::~RecordSaveMutex() {
    ReleaseMutex(handle_);
    CloseHandle(handle_);
}

#else

// Nothing to hold: the record file's lock serialises the saves.
RecordSaveMutex::RecordSaveMutex() = default;

#endif
