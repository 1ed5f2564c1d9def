#include "tests/support/unprivileged/unprivileged.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace unprivileged {
namespace {

// Set in the run inside the namespace, so that it never starts another one.
constexpr const char* kInsideVariable = "BJ_TESTS_IN_USER_NAMESPACE";
constexpr unsigned kOrdinaryId = 1000;

std::string& Reason() {
    static std::string reason;
    return reason;
}

std::string Failure(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Writes the text to a file of /proc; the failure, or "" once written.
std::string WriteWhole(const char* file, const std::string& text) {
    const int fd = open(file, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return Failure(file);
    const bool written = write(fd, text.data(), text.size()) == ssize_t(text.size());
    std::string failure = written ? std::string() : Failure(file);
    close(fd);
    return failure;
}

// In the child: enters a new user namespace as its ordinary user and starts the program
// again there. Returns only when it cannot, with the reason.
std::string EnterAndRunAgain(char** argv, pid_t parent) {
    const std::string outerUser = std::to_string(geteuid());
    const std::string outerGroup = std::to_string(getegid());
    if (unshare(CLONE_NEWUSER) != 0)
        return "running as root and no user namespace can be made here (" + Failure("unshare") +
               ")";
    // The namespace's groups are the ones it starts with: no one in it can drop one (and
    // with it a refusal).
    std::string failure = WriteWhole("/proc/self/setgroups", "deny");
    const std::string id = std::to_string(kOrdinaryId) + " ";
    if (failure.empty())
        failure = WriteWhole("/proc/self/uid_map", id + outerUser + " 1\n");
    if (failure.empty())
        failure = WriteWhole("/proc/self/gid_map", id + outerGroup + " 1\n");
    if (!failure.empty())
        return "running as root and its user namespace cannot map an ordinary user (" + failure +
               ")";
    // The program starts again under a user that is not 0, and so without capabilities. It
    // ends with the run outside, which ctest stops on a timeout.
    setenv(kInsideVariable, "1", 1);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(EXIT_FAILURE);
    execv("/proc/self/exe", argv);
    return "running as root and the program cannot be started again in a user namespace (" +
           Failure("execv /proc/self/exe") + ")";
}

} // namespace

std::optional<int> RunAsOrdinaryUser(char** argv) {
    if (geteuid() != 0)
        return std::nullopt;
    if (std::getenv(kInsideVariable) != nullptr) {
        Reason() = std::string("running as root although ") + kInsideVariable +
                   " says this is the run in the user namespace";
        return std::nullopt;
    }
    // The child reports through the pipe why it could not start the program again; the pipe
    // closes without a word once it has.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        Reason() = "running as root and " + Failure("pipe2");
        return std::nullopt;
    }
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        Reason() = "running as root and " + Failure("fork");
        close(report[0]);
        close(report[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(report[0]);
        const std::string failure = EnterAndRunAgain(argv, parent);
        [[maybe_unused]] const ssize_t written = write(report[1], failure.data(), failure.size());
        _exit(EXIT_FAILURE);
    }
    close(report[1]);
    std::string failure;
    char buffer[512];
    for (;;) {
        const ssize_t got = read(report[0], buffer, sizeof buffer);
        if (got > 0)
            failure.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!failure.empty()) {
        Reason() = failure;
        return std::nullopt;
    }
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        std::raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : EXIT_FAILURE;
}

std::string WhyPrivileged() {
    if (geteuid() != 0)
        return {};
    return Reason().empty() ? std::string("running as root") : Reason();
}

} // namespace unprivileged
