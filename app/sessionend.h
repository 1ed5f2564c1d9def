#pragma once
// Ends of the program that come from outside its windows, each turned into the close of the
// table, so that FormClose saves the best record as closing the window does:
//
// - SIGTERM (logout, shutdown, kill), SIGHUP (the terminal went away) and SIGINT (Ctrl+C in
//   the terminal). The signal handler only writes to a socket; the event loop reads it and
//   closes the table. However many signals come, they are one request: those after the
//   first change nothing, and the close runs to its end (the store bounds how long a save
//   waits). A signal the program was started with ignored (nohup) stays ignored; one it was
//   started with blocked is unblocked, and one already pending then closes the table.
// - The desktop session manager's request to save before the session ends
//   (QGuiApplication::commitDataRequest): the game ends there, so that the record holds the
//   bankroll at the end of the program, never one in between.
// - A lost display: on X11, Qt ends the process with exit(1) when the connection to the X
//   server breaks, from the event loop's thread; the record is saved from an exit handler
//   then, with no window touched. (Qt's Wayland client calls _exit, so nothing can be saved
//   when the compositor goes away.)
//
// None of these can be answered by a person, so from then on no box opens: a failure, say a
// store that cannot be written, goes to standard error, a question or error box still open
// is dismissed (as Esc would), and the table closes whatever the save gave. The exit code is
// then 1 if the record could not be saved, else 0.

#include <QObject>

class QSocketNotifier;

class SessionEnd : public QObject {
public:
    // Installs all three for the lifetime of the object, which spans the event loop; the
    // signals' former handling comes back when it is destroyed.
    SessionEnd();
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // The close with no one to answer: what a signal and the session manager's request do.
    static void CloseUnattended();

private:
    void TakeSignal();

    QSocketNotifier* notifier_ = nullptr;
};
