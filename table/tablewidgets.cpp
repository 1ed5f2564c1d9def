#include "table/tablewidgets.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

// ---------------------------------------------------------------------------------------
// TStakeEdit

namespace {

bool FitsOnePaste(const QString& text) {
    return text.size() <= kMaxPasteLength;
}

bool TooLongToDrop(const QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    return data && data->hasText() && !FitsOnePaste(data->text());
}

} // namespace

TStakeEdit::TStakeEdit(QWidget* parent) : QLineEdit(parent) {}

void TStakeEdit::PasteWithinBound() {
    if (FitsOnePaste(QGuiApplication::clipboard()->text(QClipboard::Clipboard)))
        paste();
}

void TStakeEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The line edit's own menu, shown as it shows it; only its Paste is sent through the
    // bound instead of straight to paste().
    QMenu* menu = createStandardContextMenu();
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        if (text == paste || text.startsWith(paste + QLatin1Char('\t'))) {
            action->disconnect(this);
            connect(action, &QAction::triggered, this, &TStakeEdit::PasteWithinBound);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// A drag with too long a text is refused where it enters, so that the pointer shows that it
// cannot be dropped, and stays refused while it moves over the field (its text is asked for
// once: from another program it comes over the window system). The drop looks at the text
// it brings once more.
void TStakeEdit::dragEnterEvent(QDragEnterEvent* event) {
    dragRefused_ = TooLongToDrop(event);
    if (dragRefused_) {
        event->ignore();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void TStakeEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (dragRefused_) {
        event->ignore();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void TStakeEdit::dropEvent(QDropEvent* event) {
    if (TooLongToDrop(event)) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void TStakeEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!FitsOnePaste(event->commitString())) {
        // The composition ends without taking anything in.
        QInputMethodEvent nothing;
        QLineEdit::inputMethodEvent(&nothing);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TStakeEdit::keyPressEvent(QKeyEvent* event) {
    // Ctrl+V, Shift+Insert and whatever else the platform binds to paste.
    if (event->matches(QKeySequence::Paste) && !isReadOnly() &&
        !FitsOnePaste(QGuiApplication::clipboard()->text(QClipboard::Clipboard))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TStakeEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection where the window system has one (X11).
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection() &&
        !FitsOnePaste(clipboard->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------
// TTableArea

namespace {

const QColor kTableGreen(0, 128, 0);

} // namespace

TTableArea::TTableArea(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void TTableArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), kTableGreen);
}

// ---------------------------------------------------------------------------------------
// TNewsLine

TNewsLine::TNewsLine(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}
