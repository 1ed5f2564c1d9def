#pragma once
// An X server of the test's own (Xvfb) on a free display number, ended by the test.

#include <QProcess>
#include <QString>

class PrivateXServer {
public:
    // Starts the server and waits (up to 30 s) until it takes connections; Display() is
    // empty if Xvfb is missing or did not start.
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N"
    QString Display() const { return display_; }
    void Kill();

private:
    QProcess server_;
    QString display_;
};
