#include "app/runningmark.h"

#ifdef _WIN32
#include <windows.h>
#endif

void MarkRunning() {
#ifdef _WIN32
    // Never closed: the system closes it when the process ends, however it ends.
    CreateMutexW(nullptr, FALSE, kRunningMutexName);
#endif
}
