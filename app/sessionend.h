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
// - The end of the desktop session: the session manager's last word on X11 (its "die",
//   after the save it asked for), the end of the session on Windows (WM_ENDSESSION). Qt
//   turns both into a quit of the application, which closes the table while it is open.
//   The manager's earlier request to save (QGuiApplication::commitDataRequest) ends
//   nothing: it also comes for a checkpoint of a session that goes on, and before a logout
//   that may yet be cancelled, and the game goes on through both. The record is written
//   once, at the end of the program, so that it holds the bankroll at that end, never one
//   in between. The restart command the manager keeps names the program by its full path,
//   which finds its pictures from any working folder (GameFilePath, platform/files.h).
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
    // Installs all of them for the lifetime of the object, which spans the event loop; the
    // signals' former handling comes back when it is destroyed.
    SessionEnd();
    ~SessionEnd() override;
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;

    // The close with no one to answer: what a signal and the session manager's request do.
    static void CloseUnattended();

protected:
    // A quit of the application with the table still open is the end of the session.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeSignal();

    QSocketNotifier* notifier_ = nullptr;
};
