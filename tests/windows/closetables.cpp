// Closes every copy of the game at once, as a shutdown or a script closing all its windows
// would: WM_CLOSE is posted to each table window (by its caption), the oldest copy first,
// then, after the given milliseconds, the next. Used by smoke.sh to make two saves overlap.
//   closetables.exe CAPTION GAP_MS
// Exit code 1 when there is no table, 2 on a wrong command line.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace {

struct Search {
    std::wstring caption;
    std::vector<std::pair<ULONGLONG, HWND>> tables; // its process's start, window
};

// When the process started, in the system's file time.
ULONGLONG StartOf(DWORD process) {
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    FILETIME created{}, ended{}, kernel{}, user{};
    if (!handle)
        return 0;
    GetProcessTimes(handle, &created, &ended, &kernel, &user);
    CloseHandle(handle);
    return (ULONGLONG(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

BOOL CALLBACK Visit(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<Search*>(param);
    wchar_t title[256] = {};
    if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) == 0 ||
        search.caption != title)
        return TRUE;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    search.tables.emplace_back(StartOf(process), window);
    return TRUE;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3)
        return 2;
    Search search{argv[1], {}};
    EnumWindows(Visit, reinterpret_cast<LPARAM>(&search));
    if (search.tables.empty())
        return 1;
    std::sort(search.tables.begin(), search.tables.end());
    const DWORD gap = std::wcstoul(argv[2], nullptr, 10);
    for (std::size_t i = 0; i < search.tables.size(); ++i) {
        if (i > 0)
            Sleep(gap);
        PostMessageW(search.tables[i].second, WM_CLOSE, 0, 0);
    }
    return 0;
}
