#pragma once
// The one place where failures reach the player. Qt does not let exceptions cross its event
// dispatch, so every event handler of the program is called through RunHandler: a failure
// that leaves the handler is shown in the error box (its message with "." appended, the
// application title as caption, a stop icon, one OK button) and the program goes on with
// the next event. While the box is open the windows take no input but timers still run.
// The message is plain text; one longer than 300 characters (outside text can be of any
// length) is shown with its start and end around an ellipsis, each closed as to the
// isolates of outside text (IsolatedText in rtl.h) that the cut went through; the text is
// never selectable, whatever the style, so that it is laid out with those isolates kept. A
// failure that is not a std::exception is shown with a message of its own.
// The box is at least as wide as its title needs in the frame's title bar (boxtitle.h).

#include <QString>
#include <exception>
#include <functional>

void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// Runs one handler; returns false if it failed (the failure has been shown).
bool RunHandler(const std::function<void()>& handler);

// Shows a failure in the error box and returns when the player has dismissed it.
void ShowException(const std::exception& failure);
void ShowErrorMessage(const QString& message);

// While on, no box opens: the program is ending with no one to answer it (a signal, the end
// of the desktop session, a lost display), and a box would hold the end up for good. Each
// failure is written to standard error instead, as "blackjack: <message>." on one line, and
// so is the message of every box still open when it is turned on, which the caller then
// closes.
void SetFailuresUnattended(bool on);
