#pragma once
// The push button of the game's windows, and the lookup of a button by its accelerator.

#include <QChar>
#include <QPushButton>
#include <QString>
#include <functional>
#include <span>

// A push button whose "&" letter is shown underlined, but which takes no part in Qt's
// mnemonics (which would move the focus onto the button): the window that owns it handles
// the accelerators itself and clicks the button where it is (AcceleratorButton). Enter
// clicks the focused button like Space does.
class TButton : public QPushButton {
    Q_OBJECT
public:
    explicit TButton(QWidget* parent = nullptr);

    // Sets the caption; the accessible name follows it, without the accelerator mark ("BET"
    // for "BET(&B)"), so that a screen reader hears STAND turn into BURST.
    void SetCaption(const QString& caption);
    // The upper-case letter after "&" in the caption, or a null character.
    QChar Accelerator() const;

    // Run when the keyboard focus arrives at the button by Tab, a mouse press or a call to
    // setFocus (not when the window is merely reactivated or a menu closes). Returns false
    // if the handler failed. When a mouse press brought the focus and the handler hid the
    // button or failed, the press ends there and no click follows.
    std::function<bool()> OnEnter;

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Draws the focus indicator over the style's own, which is a faint line on a green table.
    void paintEvent(QPaintEvent* event) override;

private:
    bool swallowPress_ = false;
};

// The focus indicator: a black ring along the button's edge, which stands out against the
// green table (4:1) and against dark and light button faces alike (over 3:1), lined inside
// with white so that it also parts from a black caption or a dark face.
inline constexpr int kFocusRingWidth = 2;

// The first of the buttons that is visible and enabled and whose accelerator is the letter
// (upper case); null when there is none.
TButton* AcceleratorButton(std::span<TButton* const> buttons, QChar letter);
