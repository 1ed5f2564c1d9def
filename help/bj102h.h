#pragma once
// The help dialog: a fixed text on the program and its rules. Created hidden at start-up,
// shown modelessly from the menu; its close button only hides it. The memo takes its face
// and its text when the dialog is first shown.

#include "platform/dialogwindow.h"

#include <QWidget>

class QPlainTextEdit;

class TForm3 : public TDialogWindow {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1; // the help text, read-only, in the fixed-pitch face once shown

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool textFilled_ = false;
};

extern TForm3* Form3;

// The help text, one line per entry of the memo.
QString HelpText();
