#pragma once
// A game in a process of its own, for the tests that end it from outside: started offscreen
// and silent in the folder of the generated pictures, with the environment of the test (its
// record store),
// looked at through /proc, and killed if the test ends before it does.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <vector>

// The program as it ships, and the test build that wins one hand first (wonhand.cpp).
QString ShippedGame();
QString WonHandGame();

class GameProcess {
public:
    // How its standard error is connected: read by the test, or a pipe whose reader has
    // gone (every write to it fails, and raises SIGPIPE).
    enum class StandardErrorTo { Test, DeadPipe };

    // Starts the program with these arguments and these variables set on top of the test's
    // environment; the three ending signals are handled by default in it and not blocked,
    // except those given, which it starts with ignored or blocked, as a launcher may leave
    // them. It runs in the folder of the generated pictures unless another working folder
    // is given; a relative program is found from that folder.
    explicit GameProcess(const QString& program, const QProcessEnvironment& extra = {},
                         const std::vector<int>& ignored = {}, const QStringList& arguments = {},
                         StandardErrorTo standardError = StandardErrorTo::Test,
                         const std::vector<int>& blocked = {}, const QString& workingFolder = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The words after "ready" on the line the game prints when it is ready; empty if it
    // ended or printed none within 30 s.
    QStringList WaitReady();
    // Waits (up to 30 s) until the game has printed a line that holds the text.
    bool WaitPrinted(const QByteArray& text);
    // Whether the process has a handler of its own for the signal, or ignores it.
    bool Catches(int signal) const;
    bool Ignores(int signal) const;
    // Waits (up to 30 s) until the game's handler for the signal is in place: the event
    // loop is about to run.
    bool WaitUntilCatching(int signal) const;
    // Whether the signal is pending for the process: sent and not yet delivered.
    bool Pending(int signal) const;
    void Send(int signal) const;
    // Waits up to 30 s for the process to end.
    bool WaitEnded();

    QProcess::ExitStatus ExitStatus() const { return process_.exitStatus(); }
    int ExitCode() const { return process_.exitCode(); }
    QString StandardError();
    qint64 Pid() const { return process_.processId(); }

private:
    // A bit mask of /proc/PID/status ("SigCgt", "SigIgn", "ShdPnd"); 0 when unknown.
    unsigned long long StatusMask(const char* field) const;

    QProcess process_;
    QByteArray output_;
    QByteArray error_;
};
