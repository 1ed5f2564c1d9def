#include "app/startup.h"

#include "app/commandline.h"
#include "app/runningmark.h"
#include "app/sessionend.h"
#include "help/bj102h.h"
#include "platform/errorbox.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/translation.h"
#include "record/bj102d.h"
#include "record/regini.h"
#include "record/settings.h"
#include "rtl/rtl.h"
#include "table/bj102.h"

#include <QApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <unistd.h>
#endif

void PrepareProcess() {
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    SettleConfigHome();
}

StartedForms StartBlackJack(Scheduler& scheduler) {
    SetApplicationTitle(kTableCaption);
    // No application display name: the window system would append it to every caption,
    // and the dialogs must read just "記録" and "ヘルプ". The desktop file name lets the
    // desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.BlackJack"));
    // The settings first: the sound switch and the language hold from the first window on.
    const SettingsRead settings = ReadSettings();
    CurrentSettings() = settings.settings;
    InstallLanguage(ChosenLanguage(settings.settings.language));
    MapJapaneseFonts();

    // The table closing ends the program, whatever dialogs are still open.
    QApplication::setQuitOnLastWindowClosed(false);

    Form1 = new TForm1(scheduler);
    QObject::connect(Form1, &TForm1::closed, qApp, &QCoreApplication::quit);
    Form2 = new TForm2();
    Form2->hide();
    Form3 = new TForm3();
    Form3->hide();

    Form1->show();
    // A damaged settings store is said once the table is up; the record is not its concern.
    if (settings.damaged)
        QMetaObject::invokeMethod(
            Form1,
            [] {
                ShowErrorMessage(QString::fromStdString(
                    rtl::Format(rtl::Translated("Settings", kMsgSettingsDamaged),
                                rtl::IsolatedText(SettingsLocation().toStdString()))));
            },
            Qt::QueuedConnection);
    return {Form1, Form2, Form3};
}

void DestroyForms() {
    delete Form3;
    Form3 = nullptr;
    delete Form2;
    Form2 = nullptr;
    delete Form1;
    Form1 = nullptr;
}

int RunUntilClosed(QApplication& app) {
    int code = 0;
    {
        const SessionEnd sessionEnd;
        code = app.exec();
    }
    DestroyForms();
    return code;
}

namespace {

// Whether the platform is asked for by name, in the environment or on the command line.
[[maybe_unused]] bool PlatformNamed(int argc, const char* const* argv) {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)

// Whether Qt may try its X11 platform: no platform is named, or the one named (the last
// -platform argument, else QT_QPA_PLATFORM) lists xcb.
bool MayStartOnX11(int argc, const char* const* argv) {
    QByteArray named = qgetenv("QT_QPA_PLATFORM");
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            named = argv[i + 1];
    }
    return named.isEmpty() || named.contains("xcb");
}

// An X display name whose screen the X library reads as a negative number (":0.-1"): Qt's
// X11 set-up indexes the server's screens with it and crashes.
bool NegativeScreen(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = colon < 0 ? -1 : display.indexOf('.', colon);
    if (dot < 0)
        return false;
    // The X library reads the screen with strtoul into an int.
    const unsigned long screen = std::strtoul(display.constData() + dot + 1, nullptr, 10);
    return static_cast<int>(screen) < 0;
}

// Qt ends the process with abort() when no platform can start: a display that has gone, a
// dead Wayland socket, a screen the server lacks. What the toolkit and the display libraries
// print meanwhile goes to a file instead of standard error, and a failure there prints the
// program's one line and ends with status 1; a start that succeeds passes it all on.
class PlatformStart {
public:
    PlatformStart() {
        std::fflush(stderr);
        captured_ = std::tmpfile();
        standardError_ = ::dup(STDERR_FILENO);
        if (!captured_ || standardError_ < 0 || ::dup2(::fileno(captured_), STDERR_FILENO) < 0) {
            Restore();
            return;
        }
        previous_ = qInstallMessageHandler(&PlatformStart::Message);
        active_ = this;
    }
    ~PlatformStart() {
        if (active_ != this)
            return;
        active_ = nullptr;
        qInstallMessageHandler(previous_);
        std::fflush(stderr);
        Restore();
    }
    PlatformStart(const PlatformStart&) = delete;
    PlatformStart& operator=(const PlatformStart&) = delete;

private:
    static void Message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtFatalMsg && active_) {
            const std::string line = UnreachableDisplayText(SystemMessageLanguage());
            [[maybe_unused]] const ssize_t written =
                ::write(active_->standardError_, line.data(), line.size());
            // Nothing of the game has started: no record to save, no window to close.
            ::_exit(1);
        }
        if (active_ && active_->previous_)
            active_->previous_(type, context, text);
    }

    // Standard error back where it was, with what was written meanwhile.
    void Restore() {
        if (standardError_ >= 0) {
            ::dup2(standardError_, STDERR_FILENO);
            ::close(standardError_);
            standardError_ = -1;
        }
        if (!captured_)
            return;
        std::rewind(captured_);
        char buffer[4096];
        while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, captured_))
            std::fwrite(buffer, 1, got, stderr);
        std::fflush(stderr);
        std::fclose(captured_);
        captured_ = nullptr;
    }

    static inline PlatformStart* active_ = nullptr;
    std::FILE* captured_ = nullptr;
    int standardError_ = -1;
    QtMessageHandler previous_ = nullptr;
};

#endif

} // namespace

bool DisplayAvailable(int argc, const char* const* argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Without either, Qt's default platform cannot start and aborts the process.
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    // A platform asked for by name (offscreen, say) needs no display of this kind.
    return PlatformNamed(argc, argv);
#else
    (void)argc;
    (void)argv;
    return true;
#endif
}

const char* PreferredPlatform(int argc, const char* const* argv) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY") ||
        PlatformNamed(argc, argv))
        return nullptr;
    return "xcb;wayland";
#else
    (void)argc;
    (void)argv;
    return nullptr;
#endif
}

QStringList OwnGameFolders() {
    const QDir program(QCoreApplication::applicationDirPath());
    return {QDir::cleanPath(program.filePath(QStringLiteral(BJ_INSTALLED_DATA_FROM_PROGRAM))),
            QDir::cleanPath(program.filePath(QStringLiteral(BJ_BUILT_DATA_FROM_PROGRAM)))};
}

int RunBlackJack(int& argc, char** argv) {
    if (const std::optional<int> code = AnswerCommandLine(argc, argv, stdout, stderr))
        return *code;
    if (!DisplayAvailable(argc, argv)) {
        std::fputs(NoDisplayText(SystemMessageLanguage()).c_str(), stderr);
        return 1;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (MayStartOnX11(argc, argv) && NegativeScreen(qgetenv("DISPLAY"))) {
        std::fputs(UnreachableDisplayText(SystemMessageLanguage()).c_str(), stderr);
        return 1;
    }
#endif
    if (const char* platform = PreferredPlatform(argc, argv))
        qputenv("QT_QPA_PLATFORM", platform);
    PrepareProcess();
    MarkRunning();
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    auto platformStart = std::make_unique<PlatformStart>();
#endif
    QApplication app(argc, argv);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    platformStart.reset();
#endif
    // The same look everywhere, and one that paints buttons in their palette's colours (the
    // Windows styles draw the system's face under the white captions instead).
    QApplication::setStyle(QStringLiteral("Fusion"));
    SetGameFolders(OwnGameFolders());
    StartBlackJack();
    return RunUntilClosed(app);
}
