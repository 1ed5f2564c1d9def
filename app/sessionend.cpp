#include "app/sessionend.h"

#include "platform/errorbox.h"
#include "platform/sound.h"
#include "table/bj102.h"

#include <QApplication>
#include <QDialog>
#include <QSessionManager>
#include <QSocketNotifier>
#include <cstdlib>

#ifdef Q_OS_UNIX
#include <array>
#include <cerrno>
#include <csignal>
#include <pthread.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// The event loop runs with a SessionEnd in place, and the table has not closed yet: what the
// exit handler of a lost display looks at.
bool loopRunning = false;
bool tableClosed = false;
// A close with no one to answer is under way: the quit it leads to is its own.
bool closingUnattended = false;

#ifndef QT_NO_SESSIONMANAGER
// Qt gives the session manager the program as it was started (argv[0], which may be a path
// relative to a working folder the manager does not restore): the full path instead.
void RestartFromAnywhere(QSessionManager& manager) {
    QStringList command = manager.restartCommand();
    if (command.isEmpty())
        return;
    command[0] = QCoreApplication::applicationFilePath();
    manager.setRestartCommand(command);
}
#endif

// Qt ends the process with exit() when the X server goes away, from the thread that runs the
// event loop: the windows and the store are all still there, only the display is gone. The
// save needs no display; nothing here touches a window.
void SaveWhenTheDisplayIsLost() {
    if (!loopRunning || tableClosed || !Form1)
        return;
    SetFailuresUnattended(true);
    RunHandler([] { Form1->FormClose(); });
}

#ifdef Q_OS_UNIX

constexpr std::array<int, 3> kEndingSignals = {SIGTERM, SIGHUP, SIGINT};

// The handler writes the signal's number to [1]; the event loop reads [0].
int signalSocket[2] = {-1, -1};
volatile std::sig_atomic_t signalled = 0;

struct SavedHandler {
    int signal = 0;
    struct sigaction action {};
    bool replaced = false;
};
std::array<SavedHandler, kEndingSignals.size()> savedHandlers;

extern "C" void TakeEndingSignal(int number) {
    // One request to end, however many signals bring it: a closed terminal sends SIGHUP
    // twice (the shell passes one on, the kernel another), a stopped session SIGTERM and
    // then SIGHUP. The close they asked for runs to its end; the store's own bounds end a
    // save that cannot go on.
    if (signalled != 0)
        return;
    signalled = number;
    const int savedErrno = errno;
    const char byte = static_cast<char>(number);
    // A socket too full for one byte already holds a wake-up: nothing is lost.
    [[maybe_unused]] const ssize_t written = write(signalSocket[1], &byte, 1);
    errno = savedErrno;
}

#endif

} // namespace

SessionEnd::SessionEnd() {
    static const bool exitHandlerRegistered = std::atexit(SaveWhenTheDisplayIsLost) == 0;
    (void)exitHandlerRegistered;
    loopRunning = true;
    tableClosed = false;
    closingUnattended = false;
    if (Form1) {
        // The table's close quits the application: it is marked closed first, so that the
        // quit it sends is not taken for the session's end.
        disconnect(Form1, &TForm1::closed, qApp, nullptr);
        connect(Form1, &TForm1::closed, this, [] {
            tableClosed = true;
            QCoreApplication::quit();
        });
    }
    qApp->installEventFilter(this);

#ifndef QT_NO_SESSIONMANAGER
    connect(qApp, &QGuiApplication::commitDataRequest, this, &RestartFromAnywhere);
    connect(qApp, &QGuiApplication::saveStateRequest, this, &RestartFromAnywhere);
#endif

#ifdef Q_OS_UNIX
    signalled = 0;
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalSocket) != 0)
        return; // the game still runs; a signal then ends it as by default
    notifier_ = new QSocketNotifier(signalSocket[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::TakeSignal);

    struct sigaction action {};
    action.sa_handler = TakeEndingSignal;
    // One handler at a time, and interrupted system calls go on.
    sigemptyset(&action.sa_mask);
    for (int number : kEndingSignals)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    sigset_t handled;
    sigemptyset(&handled);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        SavedHandler& saved = savedHandlers.at(i);
        saved.signal = kEndingSignals.at(i);
        saved.replaced = false;
        if (sigaction(saved.signal, nullptr, &saved.action) != 0)
            continue;
        // Started with the signal ignored (nohup, a background job): it stays ignored.
        if ((saved.action.sa_flags & SA_SIGINFO) == 0 && saved.action.sa_handler == SIG_IGN)
            continue;
        saved.replaced = sigaction(saved.signal, &action, nullptr) == 0;
        // A launcher may hand the program its signals blocked: they would stay pending and
        // the program could only be killed. A signal already sent lands now, in the
        // handler, and the loop closes the table as soon as it runs.
        if (saved.replaced)
            sigaddset(&handled, saved.signal);
    }
    pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
#endif
}

SessionEnd::~SessionEnd() {
    loopRunning = false;
    if (Form1 && !tableClosed)
        connect(Form1, &TForm1::closed, qApp, &QCoreApplication::quit);
    SetFailuresUnattended(false);
#ifdef Q_OS_UNIX
    // After a request to end, the signals that follow it (a closed terminal's second hang-up)
    // still belong to it: they find the handler in place until the process has ended, and
    // the exit code stays the close's.
    for (SavedHandler& saved : savedHandlers) {
        if (saved.replaced && signalled == 0)
            sigaction(saved.signal, &saved.action, nullptr);
        saved.replaced = false;
    }
    delete notifier_;
    for (int& end : signalSocket) {
        if (end >= 0)
            close(end);
        end = -1;
    }
#endif
}

void SessionEnd::TakeSignal() {
#ifdef Q_OS_UNIX
    char bytes[16];
    while (read(signalSocket[0], bytes, sizeof bytes) > 0) {
    }
#endif
    CloseUnattended();
}

bool SessionEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Quit || watched != qApp || tableClosed || closingUnattended ||
        !Form1)
        return false;
    CloseUnattended();
    return true;
}

void SessionEnd::CloseUnattended() {
    closingUnattended = true;
    SetFailuresUnattended(true);
    // The program ends whatever the close gives: a card's sound still waited for (this
    // request came during its wait) no longer holds it.
    EndSoundWaits();
    // A box still open (the clear-record question, an error box) is answered as Esc answers
    // it; each one gone uncovers the next.
    for (int i = 0; i < 16; ++i) {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            break;
        dialog->reject();
    }
    // A close already under way (its save failed and its error box was open) is not closed
    // again: close() reports success then, but the table is still there, and that close is
    // refused as soon as its box has gone.
    const bool closed = !Form1 || (Form1->close() && !Form1->isVisible());
    QCoreApplication::exit(closed ? 0 : 1);
}
