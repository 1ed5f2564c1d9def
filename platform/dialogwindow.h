#pragma once
// The window of the game's modeless dialogs (the record and the help): a dialog to
// assistive technology, and Escape closes it as the close button does.

#include <QWidget>

class TDialogWindow : public QWidget {
    Q_OBJECT
public:
    TDialogWindow(QWidget* parent, Qt::WindowFlags flags);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
