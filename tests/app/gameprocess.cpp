#include "tests/app/gameprocess.h"

#include "tests/support/assetfolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

QString ShippedGame() {
    return QStringLiteral(BJ_PROGRAM);
}

QString WonHandGame() {
    return QStringLiteral(BJ_WONHAND_GAME);
}

GameProcess::GameProcess(const QString& program, const QProcessEnvironment& extra,
                         const std::vector<int>& ignored, const QStringList& arguments,
                         StandardErrorTo standardError, const std::vector<int>& blocked,
                         const QString& workingFolder) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Offscreen and silent unless the test says otherwise.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent/pulse"));
    for (const QString& name : extra.keys())
        env.insert(name, extra.value(name));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(workingFolder.isEmpty() ? AssetFolder::SourceDir()
                                                         : workingFolder);
    // The test runner may itself run with SIGINT ignored (a background job), and the game
    // would keep that as nohup wants it.
    process_.setChildProcessModifier([ignored, blocked, standardError] {
        sigset_t mask;
        sigemptyset(&mask);
        for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGPIPE}) {
            std::signal(signal, SIG_DFL);
            sigaddset(&mask, signal);
        }
        sigprocmask(SIG_UNBLOCK, &mask, nullptr);
        for (int signal : ignored)
            std::signal(signal, SIG_IGN);
        sigemptyset(&mask);
        for (int signal : blocked)
            sigaddset(&mask, signal);
        sigprocmask(SIG_BLOCK, &mask, nullptr); // kept across exec
        int ends[2] = {-1, -1};
        if (standardError == StandardErrorTo::DeadPipe && ::pipe(ends) == 0) {
            ::dup2(ends[1], STDERR_FILENO);
            ::close(ends[0]);
            ::close(ends[1]);
        }
    });
    process_.start(program, arguments);
    process_.waitForStarted(30'000);
}

GameProcess::~GameProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10'000);
    }
}

QStringList GameProcess::WaitReady() {
    const QDeadlineTimer deadline(30'000);
    while (!deadline.hasExpired()) {
        output_ += process_.readAllStandardOutput();
        const qsizetype at = output_.indexOf("ready");
        const qsizetype end = output_.indexOf('\n', at);
        if (at >= 0 && end >= 0)
            return QString::fromUtf8(output_.mid(at + 5, end - at - 5))
                .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (process_.state() == QProcess::NotRunning)
            break;
        process_.waitForReadyRead(100);
    }
    return {};
}

bool GameProcess::WaitPrinted(const QByteArray& text) {
    const QDeadlineTimer deadline(30'000);
    while (!deadline.hasExpired()) {
        output_ += process_.readAllStandardOutput();
        if (output_.contains(text))
            return true;
        if (process_.state() == QProcess::NotRunning)
            break;
        process_.waitForReadyRead(100);
    }
    return false;
}

unsigned long long GameProcess::StatusMask(const char* field) const {
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

bool GameProcess::Catches(int signal) const {
    return (StatusMask("SigCgt") >> (signal - 1) & 1) != 0;
}

bool GameProcess::Ignores(int signal) const {
    return (StatusMask("SigIgn") >> (signal - 1) & 1) != 0;
}

bool GameProcess::Pending(int signal) const {
    return (StatusMask("ShdPnd") >> (signal - 1) & 1) != 0;
}

bool GameProcess::WaitUntilCatching(int signal) const {
    const QDeadlineTimer deadline(30'000);
    while (!Catches(signal)) {
        if (deadline.hasExpired() || process_.state() == QProcess::NotRunning)
            return false;
        QThread::msleep(5);
    }
    return true;
}

void GameProcess::Send(int signal) const {
    ::kill(static_cast<pid_t>(process_.processId()), signal);
}

bool GameProcess::WaitEnded() {
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(30'000);
}

QString GameProcess::StandardError() {
    error_ += process_.readAllStandardError();
    // What Qt says about the offscreen platform and the run-time folder is not the game's.
    QStringList lines;
    for (const QString& line : QString::fromUtf8(error_).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("blackjack: ")))
            lines << line;
    }
    return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
