#pragma once
// The record dialog: the best record as it stood when the program started. Created hidden
// at start-up, shown modelessly from the menu; its close button only hides it. It has the
// design's size unless the locale writes times too wide for it: then it is as wide as the
// widest of them needs.

#include "platform/dialogwindow.h"

#include <QWidget>
#include <memory>

// The most of a stored value, in UTF-16 code units, that the dialog ever lays out or hands to a
// screen reader. A longer value is cut to it, at a character boundary, before it is elided.
inline constexpr qsizetype kValueTextLimit = 512;

class QLabel;
class TRegIniFile;

class TForm2 : public TDialogWindow {
    Q_OBJECT
public:
    // Builds the dialog and runs FormCreate through the error box.
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;

    // Reads the four stored values into Label5 to Label8, in that order. A value that
    // cannot be read throws; the labels not yet filled keep their design texts. A value too
    // wide for its label is shown elided ("…"): Label6 and Label7 have their design width,
    // Label5 and Label8 size themselves to the value up to the dialog's right edge.
    void FormCreate();

    QLabel* Label1;  // "最高得点 ¥"
    QLabel* Label2;  // "勝"
    QLabel* Label3;  // "敗"
    QLabel* Label4;  // "日時"
    QLabel* Label5;  // best bankroll
    QLabel* Label6;  // wins
    QLabel* Label7;  // losses
    QLabel* Label8;  // time of saving
    QLabel* Label9;  // note, first line
    QLabel* Label10; // note, second line

private:
    // The dialog's description: the record as a screen reader reads it.
    void NameRecord();

    std::unique_ptr<TRegIniFile> RegFile;
};

extern TForm2* Form2;
