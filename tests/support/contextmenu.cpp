/*
 * Sends the widget a synthetic right-click event, then looks for a visible menu among the
 * top-level widgets, so the handler must show its menu without blocking.
 */
#include "tests/support/contextmenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QWidget>

QMenu* OpenContextMenu(QWidget* widget) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &event);
    for (QWidget* shown : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(shown); menu && menu->isVisible())
            return menu;
    return nullptr;
}
