#include "tests/app/sessionmanager.h"

#include <QDeadlineTimer>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <poll.h>
#include <vector>

struct SessionManager::State {
    int listenCount = 0;
    IceListenObj* listenObjs = nullptr;
    QString address;
    std::vector<IceConn> connections;
    SmsConn client = nullptr;
    int registrations = 0; // clients registered so far
    int registrationsSeen = 0;
    bool registered = false; // the client of now
    bool closed = false;
    int saveDone = 0; // answers to SaveYourself so far
    QStringList restartCommand;

    // Handles whatever arrives within the time, until done() holds.
    bool Pump(const std::function<bool()>& done, int waitMs = 30'000) {
        const QDeadlineTimer deadline(waitMs);
        while (!done()) {
            std::vector<pollfd> fds;
            fds.reserve(std::size_t(listenCount) + connections.size());
            for (int i = 0; i < listenCount; ++i)
                fds.push_back({IceGetListenConnectionNumber(listenObjs[i]), POLLIN, 0});
            for (IceConn connection : connections)
                fds.push_back({IceConnectionNumber(connection), POLLIN, 0});
            const int left = int(deadline.remainingTime());
            if (left <= 0 || ::poll(fds.data(), fds.size(), left) <= 0)
                return done();
            for (std::size_t i = 0; i < fds.size(); ++i) {
                if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                    continue;
                if (i < std::size_t(listenCount)) {
                    IceAcceptStatus status{};
                    if (IceConn accepted = IceAcceptConnection(listenObjs[i], &status))
                        connections.push_back(accepted);
                    continue;
                }
                IceConn connection = connections[i - listenCount];
                if (IceProcessMessages(connection, nullptr, nullptr) != IceProcessMessagesSuccess) {
                    // A connection that ends before its client registered, or after: its
                    // client's state and the connection itself are freed, also after an
                    // I/O error (a client that went without a word).
                    if (client && SmsGetIceConnection(client) == connection) {
                        SmsCleanUp(client);
                        client = nullptr;
                    }
                    IceCloseConnection(connection);
                    std::erase(connections, connection);
                    closed = closed || registered;
                    break; // the list has changed: poll again
                }
            }
        }
        return true;
    }
};

namespace {

using State = SessionManager::State;

Bool AnyHost(char*) {
    return True;
}

// A client that has gone is an end the test looks for, not a reason to end the test
// (ICE's own handler calls exit()).
void IgnoreIOError(IceConn) {}

State& StateOf(SmPointer data) {
    return *static_cast<State*>(data);
}

Status RegisterClient(SmsConn conn, SmPointer data, char* previousId) {
    std::free(previousId);
    char* id = SmsGenerateClientID(conn);
    SmsRegisterClientReply(conn, id);
    std::free(id);
    ++StateOf(data).registrations;
    StateOf(data).registered = true;
    return 1;
}

void SaveYourselfDone(SmsConn, SmPointer data, Bool) {
    ++StateOf(data).saveDone;
}

void CloseConnection(SmsConn conn, SmPointer data, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    SmsCleanUp(conn);
    State& state = StateOf(data);
    state.client = nullptr;
    state.closed = true;
}

void SetProperties(SmsConn, SmPointer data, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(props[i]->name, SmRestartCommand) == 0) {
            QStringList command;
            for (int v = 0; v < props[i]->num_vals; ++v)
                command << QString::fromUtf8(static_cast<const char*>(props[i]->vals[v].value),
                                             props[i]->vals[v].length);
            StateOf(data).restartCommand = command;
        }
        SmFreeProperty(props[i]);
    }
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void Ignored(SmsConn, SmPointer) {}

Status NewClient(SmsConn conn, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                 char**) {
    State& state = StateOf(data);
    // One client at a time: a new one is the client from now on.
    state.client = conn;
    state.registered = false;
    state.closed = false;
    state.restartCommand.clear();
    *callbacks = {};
    callbacks->register_client = {RegisterClient, data};
    callbacks->save_yourself_done = {SaveYourselfDone, data};
    callbacks->close_connection = {CloseConnection, data};
    callbacks->set_properties = {SetProperties, data};
    callbacks->delete_properties = {DeleteProperties, data};
    callbacks->get_properties = {Ignored, data};
    *mask = SmsRegisterClientProcMask | SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask |
            SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    return 1;
}

} // namespace

SessionManager::SessionManager() : state_(std::make_unique<State>()) {
    IceSetIOErrorHandler(IgnoreIOError);
    // A message to a client that has just gone fails instead of ending the test.
    std::signal(SIGPIPE, SIG_IGN);
    char error[256] = {};
    if (!SmsInitialize("blackjack-test", "1", NewClient, state_.get(), AnyHost, sizeof error,
                       error) ||
        !IceListenForConnections(&state_->listenCount, &state_->listenObjs, sizeof error, error))
        return;
    for (int i = 0; i < state_->listenCount; ++i)
        IceSetHostBasedAuthProc(state_->listenObjs[i], AnyHost);
    char* ids = IceComposeNetworkIdList(state_->listenCount, state_->listenObjs);
    state_->address = QString::fromLatin1(ids);
    std::free(ids);
}

SessionManager::~SessionManager() {
    // The client's state holds its connection open: freed first, the connection is then
    // closed at once, without the shutdown negotiation no one is left to answer.
    if (state_->client)
        SmsCleanUp(state_->client);
    for (IceConn connection : state_->connections) {
        IceSetShutdownNegotiation(connection, False);
        IceCloseConnection(connection);
    }
    if (state_->listenObjs)
        IceFreeListenObjs(state_->listenCount, state_->listenObjs);
}

QString SessionManager::Address() const {
    return state_->address;
}

bool SessionManager::WaitRegistered() {
    const bool registered =
        state_->Pump([this] { return state_->registrations > state_->registrationsSeen; });
    state_->registrationsSeen = state_->registrations;
    return registered;
}

bool SessionManager::SaveYourself(bool shutdown) {
    if (!state_->client || state_->closed)
        return false;
    const int before = state_->saveDone;
    SmsSaveYourself(state_->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone,
                    False);
    state_->Pump([this, before] { return state_->saveDone > before || state_->closed; });
    return state_->saveDone > before;
}

void SessionManager::SaveComplete() {
    if (state_->client)
        SmsSaveComplete(state_->client);
}

void SessionManager::ShutdownCancelled() {
    if (state_->client)
        SmsShutdownCancelled(state_->client);
}

void SessionManager::Die() {
    if (state_->client)
        SmsDie(state_->client);
}

bool SessionManager::ClientClosed(int waitMs) {
    return state_->Pump([this] { return state_->closed; }, waitMs);
}

QStringList SessionManager::RestartCommand() const {
    return state_->restartCommand;
}
