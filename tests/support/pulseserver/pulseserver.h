#pragma once
// A private PulseAudio server for the sound tests: started in a temporary folder as the
// tests' own user (root included), with one null sink "out" and a unix socket of its own,
// so that tests running side by side never share a server and never reach the desktop's.
//
// A silent loopback stream keeps the null sink at a latency of a few milliseconds, as on a
// low-latency sound card: an idle null sink otherwise runs up to two seconds ahead.
//
// Needs the programs pulseaudio, pactl and parec (Debian: pulseaudio, pulseaudio-utils).

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class PulseServer {
public:
    // Starts the server and waits until it answers; throws std::runtime_error (with the
    // server's log) when it cannot.
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // "unix:<socket>", for PULSE_SERVER.
    QString Address() const;
    // Makes the sound player of this process use this server (sets PULSE_SERVER).
    void UseForThisProcess() const;

    // SIGSTOP: the server stops answering, its socket stays open. Safe from any thread.
    void Pause();
    void Resume(); // SIGCONT; safe from any thread
    // SIGKILL: the server vanishes. Only Kill also waits for its end (on the owner's thread).
    void SendKill();
    void Kill();
    bool Running() const;

    // The null sink's output latency as the server reports it, in milliseconds.
    std::optional<double> SinkLatencyMs() const;
    // The names of the streams the game's sound player has open on the sink.
    QStringList GameStreams() const;

    // Records the sink's monitor (mono, 16-bit, at rate) while action runs, and for tailMs
    // after it; returns the samples.
    std::vector<std::int16_t> Record(const std::function<void()>& action, int tailMs = 150,
                                     int rate = 44100) const;

    // Runs pactl against this server; its output, or nullopt when it failed.
    std::optional<QString> Pactl(const QStringList& args) const;

    QString Log() const;

private:
    QProcessEnvironment ClientEnvironment() const;

    QTemporaryDir dir_;
    QString socket_;
    QProcess server_;
    qint64 pid_ = 0;
    std::atomic<bool> paused_{false};
};
