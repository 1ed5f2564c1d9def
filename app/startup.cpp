#include "app/startup.h"

#include "app/commandline.h"
#include "app/sessionend.h"
#include "help/bj102h.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "platform/rtl.h"
#include "platform/translation.h"
#include "record/bj102d.h"
#include "record/regini.h"
#include "record/settings.h"
#include "table/bj102.h"

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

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

int RunBlackJack(int& argc, char** argv) {
    if (const std::optional<int> code = AnswerCommandLine(argc, argv, stdout, stderr))
        return *code;
    if (!DisplayAvailable(argc, argv)) {
        std::fputs(NoDisplayText(SystemMessageLanguage()).c_str(), stderr);
        return 1;
    }
    if (const char* platform = PreferredPlatform(argc, argv))
        qputenv("QT_QPA_PLATFORM", platform);
    PrepareProcess();
    QApplication app(argc, argv);
    // The same look everywhere, and one that paints buttons in their palette's colours (the
    // Windows styles draw the system's face under the white captions instead).
    QApplication::setStyle(QStringLiteral("Fusion"));
    StartBlackJack();
    return RunUntilClosed(app);
}
