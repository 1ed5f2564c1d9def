#pragma once
// The table's own widgets: the stake field and the green table area.

#include <QLineEdit>
#include <QWidget>

// The longest text the stake field takes in at once: a paste (Ctrl+V or Shift+Insert, the
// context menu, the X11 selection with the middle button), a drop or an input method's
// commit, counted in UTF-16 units as the field counts its text. A longer one is refused
// whole and the field keeps what it held. The line edit keeps an undo step for every
// character it takes in and lays its whole text out anew, so that megabytes pasted held the
// window for seconds; this many go in at once and are far beyond any stake (the largest
// has ten digits). Typing and the keypad go on adding to the field without a bound.
inline constexpr qsizetype kMaxPasteLength = 65'536;

// The stake field: a line edit whose every way of taking in text from elsewhere holds to
// kMaxPasteLength. Otherwise it is the plain line edit, menu and all.
class TStakeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TStakeEdit(QWidget* parent = nullptr);

    // Pastes the clipboard as paste() does, unless its text is longer than kMaxPasteLength.
    void PasteWithinBound();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool dragRefused_ = false; // the drag over the field has too long a text
};

// The green table area below the menu bar: the "bare window" that keeps the keyboard focus
// when no control has it. Focusable by a click or by the program, never by Tab.
class TTableArea : public QWidget {
    Q_OBJECT
public:
    explicit TTableArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The news line: an unseen notification for screen readers, which speak it each time it is
// shown. It takes no focus and no clicks and paints nothing.
class TNewsLine : public QWidget {
    Q_OBJECT
public:
    explicit TNewsLine(QWidget* parent = nullptr);
};
