#pragma once
// A session manager of the test's own, speaking X11's session protocol (XSMP) through
// libSM, for one client at a time: the game started with SESSION_MANAGER set to Address().
// The test drives it step by step; each wait pumps the protocol's messages for up to 30 s.

#include <QString>
#include <QStringList>
#include <memory>

class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;

    // What SESSION_MANAGER is set to for the client; empty if the manager could not listen.
    QString Address() const;

    // Waits until a client has registered since the last wait. The client's toolkit waits
    // for this as it starts, so call it before waiting for anything else of the client.
    bool WaitRegistered();
    // Asks the client to save (local and global state, no interaction) and waits for its
    // answer: a checkpoint without shutdown, the first step of a logout with it. False if
    // the client closed the connection or did not answer.
    bool SaveYourself(bool shutdown);
    // After a checkpoint's save: the checkpoint is over.
    void SaveComplete();
    // After a logout's save: the user cancelled the logout, or it goes on and the client
    // is to end.
    void ShutdownCancelled();
    void Die();
    // Whether the client has closed its connection, pumping messages for up to the time
    // given (milliseconds).
    bool ClientClosed(int waitMs = 0);

    // The client's restart command as it last told it (the SmRestartCommand property).
    QStringList RestartCommand() const;

    struct State;

private:
    std::unique_ptr<State> state_;
};
