// The main of the tests that need an ordinary user: as root, they run in a user namespace
// of their own (unprivileged.h); otherwise as every Qt test program does.

#include "tests/support/qtgtest.h"
#include "tests/support/unprivileged/unprivileged.h"

int main(int argc, char** argv) {
    if (const std::optional<int> status = unprivileged::RunAsOrdinaryUser(argv))
        return *status;
    return RunQtGTests(argc, argv);
}
