#pragma once
// A stand-in for the table's menu shortcuts F1, F5 and F10, application-wide as the table
// registers them, counting how often each fires: lets a dialog's test show that it does not
// swallow those keys while it is the active window.

#include <QWidget>

class TableShortcuts {
public:
    TableShortcuts();
    // Shows the stand-in table, so that its shortcuts are live.
    void Show() { table_.show(); }

    int f1 = 0;
    int f5 = 0;
    int f10 = 0;

private:
    QWidget table_;
};
