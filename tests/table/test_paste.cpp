// Text from elsewhere into the stake field: a paste, a drop or an input method's commit of
// up to kMaxPasteLength characters goes in, a longer one is refused whole and leaves the
// field as it was, whichever way it comes. Typing and the keypad are not bounded.
//
// Each route is driven on the real window as the window system delivers it. The middle
// button pastes the X11 selection, which the offscreen platform does not have: that route
// runs in the same tests on a private X server (test_table_paste_x11 in CMakeLists.txt).

#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>

namespace {

enum class Route {
    CtrlV,        // the paste keys
    ShiftInsert,  // the other paste keys of X11 desktops
    ContextMenu,  // the right button's menu, its Paste clicked
    MiddleButton, // the X11 selection, pasted with the middle button
    Drop,         // text dragged from another program and dropped on the field
    InputMethod,  // an input method committing its text
};

struct PasteRoute {
    const char* name;
    Route route;
};

void PrintTo(const PasteRoute& r, std::ostream* os) {
    *os << r.name;
}

class Paste : public TableTest, public testing::WithParamInterface<PasteRoute> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
        if (GetParam().route == Route::MiddleButton &&
            !QGuiApplication::clipboard()->supportsSelection())
            GTEST_SKIP() << "no selection on this platform; the X11 run covers the route";
        form->Edit1->setFocus();
        QTest::keyClicks(form->Edit1, "12");
        ASSERT_EQ(form->Edit1->text(), "12");
    }

    QLineEdit& field() const { return *form->Edit1; }
    // The right end of the field, after its text: where a drop or a middle click puts it.
    QPoint End() const { return QPoint(field().width() - 3, field().height() / 2); }

    // Offers the text to the field by the route. Returns whether the field took the drag
    // where it entered (Drop only; true otherwise).
    bool Offer(const QString& text) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        switch (GetParam().route) {
        case Route::CtrlV:
            clipboard->setText(text);
            QTest::keyClick(&field(), Qt::Key_V, Qt::ControlModifier);
            break;
        case Route::ShiftInsert:
            clipboard->setText(text);
            QTest::keyClick(&field(), Qt::Key_Insert, Qt::ShiftModifier);
            break;
        case Route::ContextMenu:
            clipboard->setText(text);
            ClickMenuPaste();
            break;
        case Route::MiddleButton:
            clipboard->setText(text, QClipboard::Selection);
            QTest::mouseClick(&field(), Qt::MiddleButton, Qt::NoModifier, End());
            break;
        case Route::Drop:
            return Drop(text);
        case Route::InputMethod: {
            QInputMethodEvent preedit(QStringLiteral("ｙ"), {});
            QCoreApplication::sendEvent(&field(), &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QCoreApplication::sendEvent(&field(), &commit);
            break;
        }
        }
        return true;
    }

    // The field's own menu, opened as a right click opens it, and its Paste clicked.
    void ClickMenuPaste() {
        QContextMenuEvent open(QContextMenuEvent::Mouse, End(), field().mapToGlobal(End()));
        QCoreApplication::sendEvent(&field(), &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu opened";
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste")))
                paste = action;
        ASSERT_NE(paste, nullptr) << "the menu has no Paste";
        ASSERT_TRUE(paste->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                          menu->actionGeometry(paste).center());
        EXPECT_FALSE(menu->isVisible()) << "the click did not reach the menu";
    }

    // A drag entering the field, moving over it and let go there. (The drop reaches the
    // field only if it took the drag.)
    bool Drop(const QString& text) {
        QMimeData data;
        data.setText(text);
        const auto buttons = Qt::LeftButton;
        QDragEnterEvent enter(End(), Qt::CopyAction, &data, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&field(), &enter);
        QDragMoveEvent move(End(), Qt::CopyAction, &data, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&field(), &move);
        QDropEvent drop(End(), Qt::CopyAction, &data, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&field(), &drop);
        return enter.isAccepted() && move.isAccepted();
    }
};

TEST_P(Paste, TakesTheLongestTextThatFits) {
    const QString text(kMaxPasteLength, QChar(u'7'));
    EXPECT_TRUE(Offer(text));
    EXPECT_EQ(field().text(), "12" + text);
    EXPECT_EQ(field().cursorPosition(), field().text().size());
}

TEST_P(Paste, RefusesALongerTextWholeAndKeepsTheField) {
    field().setCursorPosition(1);
    const QString text(kMaxPasteLength + 1, QChar(u'7'));
    const bool taken = Offer(text);
    if (GetParam().route == Route::Drop) {
        EXPECT_FALSE(taken) << "the drag was taken where it entered";
    }
    EXPECT_EQ(field().text(), "12");
    EXPECT_EQ(field().cursorPosition(), GetParam().route == Route::MiddleButton ? 2 : 1)
        << "(the middle button's press puts the cursor where it is pressed)";

    // The field goes on taking what fits.
    EXPECT_TRUE(Offer("34"));
    EXPECT_EQ(field().text().size(), 4);
}

// The bound the player is told of, written out: a change of kMaxPasteLength must not carry
// these along with it.
TEST_P(Paste, TheBoundIs65536Characters) {
    const QString longest(65536, QChar(u'7'));
    EXPECT_TRUE(Offer(longest));
    EXPECT_EQ(field().text(), "12" + longest);

    field().setText("12");
    Offer(QString(65537, QChar(u'7')));
    EXPECT_EQ(field().text(), "12") << "one more is refused whole";
}

INSTANTIATE_TEST_SUITE_P(Routes, Paste,
                         testing::Values(PasteRoute{"CtrlV", Route::CtrlV},
                                         PasteRoute{"ShiftInsert", Route::ShiftInsert},
                                         PasteRoute{"ContextMenu", Route::ContextMenu},
                                         PasteRoute{"MiddleButton", Route::MiddleButton},
                                         PasteRoute{"Drop", Route::Drop},
                                         PasteRoute{"InputMethod", Route::InputMethod}),
                         [](const auto& info) { return std::string(info.param.name); });

class PasteBound : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
        form->Edit1->setFocus();
    }
};

// Only a drag whose entry was taken is dropped; should its text have grown since (a text
// another program hands over only when asked), the drop still refuses it.
TEST_F(PasteBound, DropChecksTheTextItBrings) {
    QLineEdit& field = *form->Edit1;
    const QPoint end(field.width() - 3, field.height() / 2);
    QMimeData data;
    data.setText("5");
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &enter);
    ASSERT_TRUE(enter.isAccepted());
    data.setText(QString(kMaxPasteLength + 1, QChar(u'7')));
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(field.text(), "");
}

// The bound is on one paste, not on the field: a field that took the longest paste still
// takes typing, the keypad and another paste.
TEST_F(PasteBound, IsOnEachPasteNotOnTheField) {
    const QString text(kMaxPasteLength, QChar(u'7'));
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(form->Edit1->text().size(), kMaxPasteLength);
    QTest::keyClicks(form->Edit1, "12");
    Click(form->Button8);
    EXPECT_EQ(form->Edit1->text().size(), kMaxPasteLength + 3);
    EXPECT_TRUE(form->Edit1->text().endsWith("123"));
    form->Edit1->setFocus();
    form->Edit1->end(false);
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(form->Edit1->text().size(), 2 * kMaxPasteLength + 3);
}

} // namespace
