#pragma once
// Opens a widget's own context menu as a right click does and returns it while it is shown
// (null when none appeared); the caller closes it.

class QMenu;
class QWidget;

QMenu* OpenContextMenu(QWidget* widget);
