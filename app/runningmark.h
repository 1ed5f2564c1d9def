#pragma once
// The mark a running game leaves for the installer: on Windows a named mutex, made at start
// and held until the process ends, which the installer and the uninstaller look for before
// they change a file (packaging/windows/installer.nsi names it too), so that they can ask
// the player to close the game instead of breaking the install under it. Nothing elsewhere.

// The mutex's name, in the session's own namespace: the installer runs for the same user.
inline constexpr const wchar_t* kRunningMutexName = L"Local\\BlackJack.Running";

// Makes the mark; it goes with the process. A mark that cannot be made is no reason not to
// play: the installer then also looks for the table's window.
void MarkRunning();
