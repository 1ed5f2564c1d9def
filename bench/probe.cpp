#include "bench/probe.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sys/resource.h>
#include <sys/time.h>
#include <vector>

namespace bench {

std::int64_t MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

double MsSinceLaunch() {
    const char* stamp = std::getenv("BJ_BENCH_T0_NS");
    if (!stamp || !*stamp)
        return -1;
    return double(MonotonicNs() - std::strtoll(stamp, nullptr, 10)) / 1e6;
}

Memory ReadMemory() {
    Memory m;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                m.hwmKb = std::strtol(line + 6, nullptr, 10);
            else if (std::strncmp(line, "VmRSS:", 6) == 0)
                m.rssKb = std::strtol(line + 6, nullptr, 10);
        }
        std::fclose(f);
    }
    return m;
}

void PrintMappings(const std::string& key, int n) {
    std::map<std::string, long> byName;
    if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
        char line[4096];
        std::string name;
        while (std::fgets(line, sizeof line, f)) {
            unsigned long from = 0, to = 0;
            char path[4096] = "";
            if (std::sscanf(line, "%lx-%lx %*s %*s %*s %*s %4095[^\n]", &from, &to, path) >= 2 &&
                std::strchr(line, '-') < std::strchr(line, ' ')) {
                name = path;
                name.erase(0, name.find_first_not_of(' '));
                if (name.empty())
                    name = "[anon]";
            } else if (std::strncmp(line, "Rss:", 4) == 0) {
                byName[name] += std::strtol(line + 4, nullptr, 10);
            }
        }
        std::fclose(f);
    }
    std::vector<std::pair<long, std::string>> sorted;
    sorted.reserve(byName.size());
    for (const auto& [name, kb] : byName)
        sorted.emplace_back(kb, name);
    std::sort(sorted.rbegin(), sorted.rend());
    for (int i = 0; i < n && i < int(sorted.size()); ++i)
        Print(key + "_map", std::to_string(sorted[i].first) + " " + sorted[i].second);
}

std::int64_t CpuTimeNs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto ns = [](const timeval& tv) {
        return std::int64_t(tv.tv_sec) * 1'000'000'000 + tv.tv_usec * 1000;
    };
    return ns(ru.ru_utime) + ns(ru.ru_stime);
}

std::string Mode() {
    const char* mode = std::getenv("BJ_BENCH_MODE");
    return mode && *mode ? mode : "startup";
}

void Print(const std::string& key, double value) {
    std::printf("%s=%.3f\n", key.c_str(), value);
    std::fflush(stdout);
}

void Print(const std::string& key, const std::string& value) {
    std::printf("%s=%s\n", key.c_str(), value.c_str());
    std::fflush(stdout);
}

void WaitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

bool WaitUntil(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        WaitMs(1);
    return done();
}

FirstFrameWatcher::FirstFrameWatcher(std::function<bool(QWidget*)> match,
                                     std::function<void(QWidget*)> onFirstFrame)
    : match_(std::move(match)), onFirstFrame_(std::move(onFirstFrame)) {}

void FirstFrameWatcher::Install() {
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (match_(window)) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // The rest of the frame is painted and flushed before the event loop comes
            // back; this runs then.
            QPointer<QWidget> guard(window);
            QTimer::singleShot(0, this, [this, guard] {
                if (guard)
                    onFirstFrame_(guard);
            });
        }
    }
    return false;
}

namespace {
double mainMs = -1;
}

void MarkMain() {
    mainMs = MsSinceLaunch();
}

void PrintStartupFigures() {
    const double ms = MsSinceLaunch();
    const Memory m = ReadMemory();
    Print("startup_ms", ms);
    Print("startup_main_ms", mainMs);
    Print("startup_hwm_kb", double(m.hwmKb));
    Print("startup_rss_kb", double(m.rssKb));
}

void MeasureIdle(const std::string& key, int ms) {
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const std::int64_t cpu0 = CpuTimeNs();
    WaitMs(ms);
    const std::int64_t cpu1 = CpuTimeNs();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    Print(key + "_cpu_ms", double(cpu1 - cpu0) / 1e6);
    Print(key + "_wakeups",
          double((after.ru_nvcsw - before.ru_nvcsw) + (after.ru_nivcsw - before.ru_nivcsw)));
}

void Note(Lateness& l, std::int64_t reference, int dueMs, std::int64_t changed,
          std::int64_t visible, bool hasChange) {
    if (!visible || (hasChange && !changed)) {
        ++l.missing;
        return;
    }
    if (hasChange)
        l.changed.push_back(double(changed - reference) / 1e6 - dueMs);
    l.visible.push_back(double(visible - reference) / 1e6 - dueMs);
}

namespace {

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const std::size_t i = std::size_t(at);
    const double frac = at - double(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

double Worst(const std::vector<double>& v) {
    double worst = 0;
    for (double x : v)
        if (std::fabs(x) > std::fabs(worst))
            worst = x;
    return v.empty() ? NAN : worst;
}

void PrintSpread(const std::string& key, const std::vector<double>& v) {
    Print(key + "_median_ms", Quantile(v, 0.5));
    Print(key + "_p95_ms", Quantile(v, 0.95));
    Print(key + "_worst_ms", Worst(v));
}

} // namespace

void PrintLateness(const std::string& key, const Lateness& l) {
    Print(key + "_count", double(l.visible.size()));
    Print(key + "_missing", double(l.missing));
    if (!l.changed.empty())
        PrintSpread(key + "_changed", l.changed);
    PrintSpread(key + "_visible", l.visible);
}

bool ErrorBoxGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            Print("error_box", box->text().toStdString());
            std::_Exit(3);
        }
    }
    return false;
}

} // namespace bench
