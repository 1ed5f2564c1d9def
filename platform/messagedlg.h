#pragma once
// The warning question with Yes, No and Cancel, and a notice with OK.

#include "rtl/modalresult.h"

#include <QString>

// Asks with caption "警告", the exclamation icon and the buttons "はい(&Y)", "いいえ(&N)",
// "ｷｬﾝｾﾙ" from left to right; Yes is the default and has the focus; Esc and the frame's
// close answer Cancel. Modal and centred on the screen, and as wide as its title needs
// (boxtitle.h).
ModalResult MessageDlgWarning(const QString& text);

// Tells with the program's title, the information icon and OK; modal, centred and as wide
// as its title needs as the question is.
void MessageDlgInformation(const QString& text);
