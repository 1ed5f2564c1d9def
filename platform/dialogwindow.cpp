#include "platform/dialogwindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>

namespace {

// A plain widget window is a "filler" to screen readers, which then read its title alone;
// as a dialog its texts are read when it opens.
QAccessibleInterface* DialogAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TDialogWindow") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Dialog);
    return nullptr;
}

} // namespace

TDialogWindow::TDialogWindow(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    static const bool installed = [] {
        QAccessible::installFactory(DialogAccessible);
        return true;
    }();
    (void)installed;
}

void TDialogWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
