#pragma once
// The program's start-up, main loop and shutdown.
//
// Start-up runs in this order: the platform (QApplication), the application title, the
// Japanese fonts, the card table Form1 (whose creation starts a new game), the record
// dialog Form2 (hidden; its creation reads the record once), the help dialog Form3
// (hidden), then the table is shown and the event loop runs until the table has closed.

#include "platform/timer.h"

#include <QStringList>

class QApplication;
class TForm1;
class TForm2;
class TForm3;

struct StartedForms {
    TForm1* table = nullptr;
    TForm2* record = nullptr;
    TForm3* help = nullptr;
};

// What the process settles before the QApplication exists:
// - Writes that fail end nothing: a standard error whose reader has gone (SIGPIPE) and a
//   file-size limit (SIGXFSZ) would end the program in the middle of a save by default; the
//   signals are ignored, and the write fails as on a full disk (the save's own checks).
// - The record's folder (SettleConfigHome, record/regini.h).
void PrepareProcess();

// Everything after the QApplication exists and before the event loop: names the
// application, maps the fonts, creates the three windows in order (setting the globals
// Form1, Form2 and Form3) and shows the table. A failure while a window is created has been
// shown in the error box and start-up went on.
StartedForms StartBlackJack(Scheduler& scheduler = SystemScheduler());

// Runs the event loop until the table has closed, then destroys the windows with their
// timers (pending steps are dropped). Signals, the session manager and a lost display close
// the table meanwhile (sessionend.h). Returns the process's exit code: 0, or 1 when such a
// close could not save the record.
int RunUntilClosed(QApplication& app);

// Destroys the three windows and clears the globals.
void DestroyForms();

// Whether the platform the program would start on has a display to show it: on X11 and
// Wayland desktops DISPLAY or WAYLAND_DISPLAY, unless a platform is named (QT_QPA_PLATFORM
// or -platform). Elsewhere always.
bool DisplayAvailable(int argc, const char* const* argv);

// The platform the program starts on when none is named (QT_QPA_PLATFORM or -platform), or
// nullptr for Qt's own choice. In a Wayland session that also offers an X server
// (XWayland), the X11 platform first and Wayland after it: there the compositor draws the
// frame and honours the windows' buttons and fixed size, while Qt 6.4's own title bar on
// Wayland (the bradient decoration) offers minimise, maximise and close on every window,
// whatever its flags. Without an X server the program runs on Wayland with Qt's title bar.
const char* PreferredPlatform(int argc, const char* const* argv);

// The folders the program's own pictures, sounds and icon lie in, for a start from any
// working folder (SetGameFolders, platform/files.h): those of the installed game (beside
// the program on Windows; on Linux the data folder the installation gives it), then the
// build's own folder of generated files, each found from the program's folder.
QStringList OwnGameFolders();

// The whole program, for main. The command line is answered first (commandline.h): --help
// and --version print and return 0, a usage error returns 2. Then, without a display, it
// prints one line to standard error and returns 1 before anything of the toolkit starts.
// Otherwise PrepareProcess, and the toolkit starts on PreferredPlatform where there is one.
int RunBlackJack(int& argc, char** argv);
