#include "tests/support/tableshortcuts.h"

#include <QAction>
#include <utility>

TableShortcuts::TableShortcuts() {
    const std::pair<Qt::Key, int*> shortcuts[] = {
        {Qt::Key_F1, &f1}, {Qt::Key_F5, &f5}, {Qt::Key_F10, &f10}};
    for (const auto& [key, count] : shortcuts) {
        auto* action = new QAction(&table_);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::ApplicationShortcut);
        table_.addAction(action);
        // Copies the counter's pointer, because the array holding it is gone once the constructor
        // returns.
        QObject::connect(action, &QAction::triggered, [count = count] { ++*count; });
    }
}
