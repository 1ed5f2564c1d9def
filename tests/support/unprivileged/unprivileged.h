#pragma once
// The tests of what an ordinary user is refused (an unreadable file, a read-only folder) run
// as root too: the main of their program (unprivileged_main.cpp) runs them as an ordinary
// user of a user namespace of their own when it is started as root.

#include <optional>
#include <string>

namespace unprivileged {

// As root: runs the program again, with the same arguments, as user and group 1000 of a new
// user namespace (where root outside is that user), in which it holds no capability, and
// returns the exit status of that run (a signal that ended it ends this process as well).
// Returns nothing when the process is no root, or when no such namespace can be made here;
// WhyPrivileged then says why. Call it first in main, before any thread starts.
std::optional<int> RunAsOrdinaryUser(char** argv);

// Empty when the process runs as an ordinary user; otherwise why it runs as root.
std::string WhyPrivileged();

} // namespace unprivileged
