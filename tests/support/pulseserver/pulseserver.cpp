#include "tests/support/pulseserver/pulseserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <signal.h>
#include <stdexcept>
#include <sys/prctl.h>

namespace {

void WriteFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

PulseServer::PulseServer() {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the audio server");
    // Keep the socket path short: unix socket paths are limited to about 100 bytes.
    socket_ = dir_.filePath("native");
    QDir(dir_.path()).mkpath("home");
    QDir(dir_.path()).mkpath("run");
    QDir(dir_.path()).mkpath("config");
    QFile::setPermissions(dir_.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The sink is suspended and resumed at the end so that it starts counting from now,
    // with the loopback already holding it at its low latency.
    const QString script = dir_.filePath("server.pa");
    WriteFile(script, QStringLiteral("load-module module-null-sink sink_name=out rate=44100 "
                                     "channels=2\n"
                                     "load-module module-native-protocol-unix socket=%1 "
                                     "auth-anonymous=1\n"
                                     "load-module module-null-source source_name=silence\n"
                                     "load-module module-loopback source=silence sink=out "
                                     "latency_msec=10 source_dont_move=true sink_dont_move=true\n"
                                     "set-default-sink out\n"
                                     "set-default-source out.monitor\n"
                                     "suspend-sink out 1\n"
                                     "suspend-sink out 0\n")
                          .arg(socket_)
                          .toUtf8());
    WriteFile(dir_.filePath("client.conf"), "autospawn = no\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"PULSE_SERVER", "PULSE_SINK", "PULSE_SOURCE", "PULSE_COOKIE",
                             "DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS"})
        env.remove(name);
    env.insert("HOME", dir_.filePath("home"));
    env.insert("XDG_RUNTIME_DIR", dir_.filePath("run"));
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("PULSE_CLIENTCONFIG", dir_.filePath("client.conf"));
    env.insert("LC_ALL", "C");
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(dir_.filePath("server.log"));
    // Should the test process die, its server goes with it.
    server_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -n: no default script; no daemon, no pid file, no exit on idle or on request, and
    // --system=no even for root (it warns, and runs as a per-user server).
    server_.start("pulseaudio", {"-n", "--system=no", "--daemonize=no", "--use-pid-file=no",
                                 "--exit-idle-time=-1", "--disallow-exit=yes", "--fail=yes",
                                 "--high-priority=yes", "--realtime=yes", "--log-target=stderr",
                                 "--log-level=warning", "-F", script});
    if (!server_.waitForStarted(10'000))
        throw std::runtime_error("cannot start pulseaudio (package pulseaudio): " +
                                 server_.errorString().toStdString());

    QDeadlineTimer deadline(15'000);
    while (!deadline.hasExpired()) {
        if (server_.state() != QProcess::Running)
            throw std::runtime_error("pulseaudio ended at start:\n" + Log().toStdString());
        if (QFileInfo::exists(socket_) && Pactl({"info"})) {
            pid_ = server_.processId();
            return;
        }
        QThread::msleep(20);
    }
    throw std::runtime_error("pulseaudio does not answer:\n" + Log().toStdString());
}

PulseServer::~PulseServer() {
    if (server_.state() == QProcess::NotRunning)
        return;
    Resume();
    server_.terminate();
    if (!server_.waitForFinished(5'000)) {
        server_.kill();
        server_.waitForFinished(5'000);
    }
}

QString PulseServer::Address() const {
    return "unix:" + socket_;
}

void PulseServer::UseForThisProcess() const {
    qputenv("PULSE_SERVER", Address().toUtf8());
}

void PulseServer::Pause() {
    if (pid_ > 0 && !paused_.exchange(true))
        ::kill(pid_t(pid_), SIGSTOP);
}

void PulseServer::Resume() {
    if (pid_ > 0 && paused_.exchange(false))
        ::kill(pid_t(pid_), SIGCONT);
}

void PulseServer::SendKill() {
    if (pid_ > 0)
        ::kill(pid_t(pid_), SIGKILL);
}

void PulseServer::Kill() {
    if (!Running())
        return;
    SendKill();
    server_.waitForFinished(5'000);
    paused_ = false;
}

bool PulseServer::Running() const {
    return server_.state() == QProcess::Running;
}

QString PulseServer::Log() const {
    QFile f(dir_.filePath("server.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QProcessEnvironment PulseServer::ClientEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", Address());
    env.insert("PULSE_CLIENTCONFIG", dir_.filePath("client.conf"));
    env.insert("LC_ALL", "C");
    return env;
}

std::optional<QString> PulseServer::Pactl(const QStringList& args) const {
    QProcess p;
    p.setProcessEnvironment(ClientEnvironment());
    p.start("pactl", args);
    if (!p.waitForFinished(5'000)) {
        p.kill();
        p.waitForFinished();
        return std::nullopt;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<double> PulseServer::SinkLatencyMs() const {
    const auto out = Pactl({"list", "sinks"});
    if (!out)
        return std::nullopt;
    // "Latency: 1234 usec, configured 3333 usec"
    static const QRegularExpression re(R"(^\s*Latency:\s*(\d+)\s*usec)",
                                       QRegularExpression::MultilineOption);
    const auto m = re.match(*out);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toDouble() / 1000.0;
}

QStringList PulseServer::GameStreams() const {
    QStringList names;
    const auto out = Pactl({"list", "sink-inputs"});
    if (!out)
        return names;
    // One block per stream; keep the media names of those the game opened.
    for (const QString& block :
         out->split(QRegularExpression(R"(^Sink Input #)", QRegularExpression::MultilineOption),
                    Qt::SkipEmptyParts)) {
        if (!block.contains(R"(application.name = "BLACK JACK")"))
            continue;
        static const QRegularExpression media(R"re(media\.name = "([^"]*)")re");
        const auto m = media.match(block);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

std::vector<std::int16_t> PulseServer::Record(const std::function<void()>& action, int tailMs,
                                              int rate) const {
    QProcess rec;
    rec.setProcessEnvironment(ClientEnvironment());
    rec.start("parec", {"--device=out.monitor", "--raw", "--format=s16le",
                        QStringLiteral("--rate=%1").arg(rate), "--channels=1", "--latency-msec=20",
                        "--client-name=recorder"});
    if (!rec.waitForStarted(5'000))
        throw std::runtime_error("cannot start parec (package pulseaudio-utils)");
    // Wait until the recording stream is there, so that nothing played is missed.
    QDeadlineTimer deadline(5'000);
    while (true) {
        const auto out = Pactl({"list", "short", "source-outputs"});
        if (out && !out->trimmed().isEmpty())
            break;
        if (deadline.hasExpired() || rec.state() != QProcess::Running)
            throw std::runtime_error("parec does not record");
        QThread::msleep(10);
    }
    // And until it delivers: the monitor sends silence all the time once it records.
    QByteArray raw;
    while (raw.size() < qsizetype(rate) / 50 * 2) {
        if (deadline.hasExpired() || rec.state() != QProcess::Running)
            throw std::runtime_error("parec records nothing");
        rec.waitForReadyRead(50);
        raw += rec.readAllStandardOutput();
    }
    raw.clear();
    action();
    QDeadlineTimer tail(tailMs);
    while (!tail.hasExpired()) {
        rec.waitForReadyRead(int(std::max<qint64>(1, tail.remainingTime())));
        raw += rec.readAllStandardOutput();
    }
    rec.terminate();
    rec.waitForFinished(5'000);
    raw += rec.readAllStandardOutput();

    std::vector<std::int16_t> samples(std::size_t(raw.size()) / 2);
    for (qsizetype i = 0; i < qsizetype(samples.size()); ++i)
        samples[std::size_t(i)] =
            std::int16_t(std::uint8_t(raw[2 * i]) | std::uint8_t(raw[2 * i + 1]) << 8);
    return samples;
}
