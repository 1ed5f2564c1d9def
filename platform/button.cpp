#include "platform/button.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>

namespace {

// A caption as a screen reader should say it: "BET" for "BET(&B)", the accelerator being
// reported apart from the name; a caption with "&" inside a word only loses the mark.
QString SpokenCaption(const QString& caption) {
    static const QRegularExpression kMarkInParentheses(QStringLiteral("\\(&[^&]\\)$"));
    QString spoken = caption;
    spoken.remove(kMarkInParentheses);
    QString plain;
    for (qsizetype i = 0; i < spoken.size(); ++i) {
        if (spoken[i] == u'&' && i + 1 < spoken.size())
            ++i; // "&&" stands for one "&"
        plain += spoken[i];
    }
    return plain;
}

} // namespace

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
}

void TButton::SetCaption(const QString& caption) {
    setText(caption);
    setAccessibleName(SpokenCaption(caption));
    // setText grabs the "&" letter as a Qt mnemonic; the window handles its accelerators.
    setShortcut(QKeySequence());
}

QChar TButton::Accelerator() const {
    const QString caption = text();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (caption[i + 1] != u'&')
                return caption[i + 1].toUpper();
            ++i;
        }
    }
    return {};
}

bool TButton::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        // Should a mnemonic ever be registered, it clicks without taking the focus.
        if (isVisible() && isEnabled())
            click();
        return true;
    }
    return QPushButton::event(event);
}

void TButton::focusInEvent(QFocusEvent* event) {
    swallowPress_ = false;
    QPushButton::focusInEvent(event);
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
        return; // the focus comes back, it does not arrive
    default:
        break;
    }
    if (!OnEnter)
        return;
    const bool ok = OnEnter();
    if (event->reason() == Qt::MouseFocusReason && (!ok || !isVisible()))
        swallowPress_ = true;
}

void TButton::keyPressEvent(QKeyEvent* event) {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        click();
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TButton::mousePressEvent(QMouseEvent* event) {
    if (swallowPress_ || !isVisible()) {
        swallowPress_ = false;
        event->accept();
        return;
    }
    QPushButton::mousePressEvent(event);
}

void TButton::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    const QRect outer = rect();
    const int w = kFocusRingWidth;
    const auto ring = [&painter](const QRect& r, int width, const QColor& color) {
        painter.fillRect(r.left(), r.top(), r.width(), width, color);
        painter.fillRect(r.left(), r.bottom() - width + 1, r.width(), width, color);
        painter.fillRect(r.left(), r.top(), width, r.height(), color);
        painter.fillRect(r.right() - width + 1, r.top(), width, r.height(), color);
    };
    ring(outer, w, Qt::black);
    ring(outer.adjusted(w, w, -w, -w), 1, Qt::white);
}

TButton* AcceleratorButton(std::span<TButton* const> buttons, QChar letter) {
    for (TButton* button : buttons) {
        if (button->isVisible() && button->isEnabled() && button->Accelerator() == letter)
            return button;
    }
    return nullptr;
}
