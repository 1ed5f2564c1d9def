/*
 * Runs Xvfb as a child process, learns its display number from its output and kills it at
 * destruction at the latest.
 */
#include "tests/app/xserver.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

PrivateXServer::PrivateXServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        return;
    // -displayfd: the server takes the first free display and prints its number once it
    // accepts connections.
    server_.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
    const QDeadlineTimer deadline(30'000);
    QByteArray out;
    // The number can arrive in pieces: until the newline comes, "1" may be the start of "12".
    while (!out.contains('\n') && !deadline.hasExpired() &&
           server_.state() != QProcess::NotRunning) {
        server_.waitForReadyRead(100);
        out += server_.readAllStandardOutput();
    }
    if (out.contains('\n'))
        display_ = ":" + QString::fromLatin1(out.trimmed());
}

PrivateXServer::~PrivateXServer() {
    Kill();
}

void PrivateXServer::Kill() {
    // Once the server has ended, a further call, such as the destructor's, does nothing.
    if (server_.state() != QProcess::NotRunning) {
        server_.kill();
        server_.waitForFinished(10'000);
    }
}
