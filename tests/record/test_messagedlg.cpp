// The warning question with Yes, No and Cancel.

#include "platform/messagedlg.h"
#include "record/bestrecord.h"
#include "tests/support/errorboxcatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

using Action = std::function<void(QMessageBox&)>;

// Asks the question and, once the box runs its own loop, does what the player would.
ModalResult AskAndAnswer(const QString& text, Action action, ErrorBoxCatcher& boxes) {
    // The box has to stay open until the action answers it, so the catcher must not dismiss it
    // first.
    boxes.SetAutoDismiss(false);
    // Queued before the call because MessageDlgWarning returns only once the box is answered; the
    // zero timer fires when an event loop next runs, which is the box's own. The cast gives null
    // if no message box is modal then, and the action is skipped.
    QTimer::singleShot(0, [action = std::move(action)] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            action(*box);
    });
    return MessageDlgWarning(text);
}

// The caption must match the button's whole text, its "&" included; with no match nothing is
// clicked. Only the pointer is captured, so the caption must outlive the action, as a literal
// does.
Action Click(const char* caption) {
    return [caption](QMessageBox& box) {
        for (QAbstractButton* button : box.buttons())
            if (button->text() == QString::fromUtf8(caption))
                button->click();
    };
}

Action Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    return [key, modifiers](QMessageBox& box) {
        // Accelerators need the box to be the active window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
        // The key goes to the focused child, as typing would, so Space presses the focused button;
        // the box itself takes it when nothing has focus.
        QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key, modifiers);
    };
}

} // namespace

TEST(MessageDlgWarning, LooksAsTheGameAsks) {
    ErrorBoxCatcher boxes;
    QString focus;
    QRect frame;
    // Focus and frame can be read only while the box is up, and closing it is what lets
    // AskAndAnswer return.
    const auto look = [&](QMessageBox& box) {
        if (auto* button = qobject_cast<QAbstractButton*>(box.focusWidget()))
            focus = button->text();
        frame = box.frameGeometry();
        box.close();
    };
    AskAndAnswer(QString::fromUtf8(kClearQuestion), look, boxes);
    // Stops the test here if nothing was caught, since front() of an empty list is undefined.
    ASSERT_EQ(boxes.Count(), 1);
    const CaughtBox& box = boxes.Boxes().front();
    EXPECT_EQ(box.caption, "警告");
    EXPECT_EQ(box.text, "記録をクリアしてもいいですか？　クリアを実行するとゲームは終了します。");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_EQ(box.textFormat, Qt::PlainText);
    EXPECT_EQ(box.modality, Qt::ApplicationModal);
    EXPECT_EQ(box.buttons, (QStringList{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"}));
    EXPECT_EQ(box.defaultButton, "はい(&Y)");
    EXPECT_EQ(box.escapeButton, "ｷｬﾝｾﾙ");
    EXPECT_EQ(focus, "はい(&Y)");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The horizontal and vertical offsets are added: 2 and 2 pixels pass, 3 and 2 fail.
    EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 4)
        << frame.x() << "," << frame.y();
}

TEST(MessageDlgWarning, TheButtonsStandLeftToRightOnTheScreen) {
    ErrorBoxCatcher boxes;
    QStringList byPosition;
    const auto look = [&](QMessageBox& box) {
        QList<QAbstractButton*> buttons = box.buttons();
        // Sorted by global x, because the order of buttons() need not be the order on the screen.
        std::sort(buttons.begin(), buttons.end(), [](QAbstractButton* a, QAbstractButton* b) {
            return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
        });
        for (QAbstractButton* button : buttons)
            byPosition << button->text();
        box.close();
    };
    AskAndAnswer(QStringLiteral("?"), look, boxes);
    EXPECT_EQ(byPosition, (QStringList{"はい(&Y)", "いいえ(&N)", "ｷｬﾝｾﾙ"}));
}

TEST(MessageDlgWarning, EveryWayOfAnsweringGivesItsCode) {
    struct Case {
        const char* how;
        Action action;
        ModalResult answer;
    };
    const Case cases[] = {
        {"click Yes", Click("はい(&Y)"), mrYes},
        {"click No", Click("いいえ(&N)"), mrNo},
        {"click Cancel", Click("ｷｬﾝｾﾙ"), mrCancel},
        {"Enter", Key(Qt::Key_Return), mrYes},
        {"Space on the focused Yes", Key(Qt::Key_Space), mrYes},
        {"Esc", Key(Qt::Key_Escape), mrCancel},
        {"Alt+N", Key(Qt::Key_N, Qt::AltModifier), mrNo},
        {"Alt+Y", Key(Qt::Key_Y, Qt::AltModifier), mrYes},
        {"the frame's close", [](QMessageBox& box) { box.close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        // A new catcher for each case, so the count and the first box belong to this answer alone.
        ErrorBoxCatcher boxes;
        EXPECT_EQ(AskAndAnswer(QStringLiteral("?"), c.action, boxes), c.answer) << c.how;
        ASSERT_EQ(boxes.Count(), 1) << c.how;
        EXPECT_FALSE(boxes.Boxes().front().timedOut) << c.how;
    }
}
