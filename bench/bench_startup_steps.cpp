// Where the start-up time goes: the steps of the game's start-up (StartBlackJack in
// app/startup.cpp), taken one by one in the same order and timed from exec. Keep the steps
// in step with StartBlackJack; bench_game is the figure, this only breaks it down.

#include "bench/probe.h"
#include "help/bj102h.h"
#include "platform/errorbox.h"
#include "platform/fonts.h"
#include "record/bj102d.h"
#include "table/bj102.h"

#include <QApplication>
#include <QFontDatabase>
#include <QTimer>

int main(int argc, char** argv) {
    bench::Print("step_main_ms", bench::MsSinceLaunch());
    QApplication app(argc, argv);
    bench::Print("step_qapplication_ms", bench::MsSinceLaunch());

    bool painted = false;
    bench::FirstFrameWatcher watcher([](QWidget* w) { return qobject_cast<TForm1*>(w); },
                                     [&](QWidget*) {
                                         bench::Print("step_first_frame_ms",
                                                      bench::MsSinceLaunch());
                                         painted = true;
                                         QCoreApplication::quit();
                                     });
    watcher.Install();

    SetApplicationTitle(kTableCaption);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.BlackJack"));
    MapJapaneseFonts();
    bench::Print("step_fonts_mapped_ms", bench::MsSinceLaunch());
    QApplication::setQuitOnLastWindowClosed(false);
    // The first text measured in the design font (fontconfig and Qt's font database were
    // set up by the mapping, which looks the installed faces up).
    QFontMetrics(DesignFont(kProportionalGothic, 13, true)).horizontalAdvance("DEALER");
    bench::Print("step_first_font_ms", bench::MsSinceLaunch());

    Form1 = new TForm1(SystemScheduler());
    bench::Print("step_form1_ms", bench::MsSinceLaunch());
    Form2 = new TForm2();
    Form2->hide();
    bench::Print("step_form2_ms", bench::MsSinceLaunch());
    Form3 = new TForm3();
    Form3->hide();
    bench::Print("step_form3_ms", bench::MsSinceLaunch());
    Form1->show();
    bench::Print("step_show_ms", bench::MsSinceLaunch());
    app.exec();
    delete Form3;
    delete Form2;
    delete Form1;
    return painted ? 0 : 1;
}
