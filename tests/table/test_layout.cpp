// The table as it stands at start-up, ready for a stake: window, controls, menu, focus.

#include "platform/fonts.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QApplication>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Opens the table before each test and compares the window with literal expected values: places,
// texts, fonts, colours, picture slots, timers, menu and focus order. SetUp leaves a ready form
// behind, and the test bodies read its widgets directly or through the fixture's helpers. The
// longer tests keep their expectations in a local array and loop over it, with SCOPED_TRACE naming
// the control a failure belongs to. Luminance turns a colour into a brightness, which the contrast
// checks on captions and on the focus ring are built on.
class LayoutTest : public TableTest {
protected:
    // The override replaces the fixture's own SetUp, so that one has to be called by hand, and
    // before OpenTable.
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

TEST_F(LayoutTest, WindowHasItsCaptionFixedClientAreaAndPlace) {
    EXPECT_EQ(form->windowTitle().toStdString(), "BLACK JACK Ver.1.02 by Tovrik");
    EXPECT_EQ(form->centralWidget(), form->TableArea);
    EXPECT_EQ(form->TableArea->size(), QSize(536, 263));
    // QRect's bottom() is top + height - 1, hence the + 1. The table's lower edge must meet the
    // window's: with a menu bar m pixels high above it, the form is m + 263 high.
    EXPECT_EQ(form->TableArea->geometry().bottom() + 1, form->height());
    EXPECT_EQ(form->minimumSize(), form->maximumSize()) << "the window must not be resizable";
    EXPECT_EQ(form->pos(), QPoint(44, 62));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
}

TEST_F(LayoutTest, TableIsGreen) {
    // grab() paints the table together with its child widgets, so a control lying over a sampled
    // point would show up as another colour.
    const QImage shot = form->TableArea->grab().toImage();
    // A corner and a point between the rows hold no control.
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(0, 128, 0));
    // The upper card row covers y 16 to 94 and the lower one starts at 112, so y = 100 falls in
    // the gap between them.
    EXPECT_EQ(shot.pixelColor(300, 100), QColor(0, 128, 0));
}

struct ControlCase {
    const char* name;
    QRect geometry; // width and height 0: sized to the text
    const char* text;
};

TEST_F(LayoutTest, LabelsStandWhereDesignedWithTheirTexts) {
    const ControlCase cases[] = {
        {"Label1", {8, 40, 0, 0}, "DEALER"},  {"Label2", {32, 56, 0, 0}, "0"},
        {"Label3", {8, 136, 0, 0}, "PLAYER"}, {"Label4", {32, 152, 0, 0}, "0"},
        {"Label5", {200, 208, 0, 0}, "YEN"},  {"Label7", {240, 208, 0, 0}, "500"},
        {"Label6", {200, 232, 0, 0}, "BET"},  {"Label8", {240, 232, 0, 0}, "0"},
        {"Label9", {8, 176, 0, 0}, "WIN"},    {"Label11", {48, 176, 0, 0}, "0"},
        {"Label10", {8, 192, 0, 0}, "LOSE"},  {"Label12", {48, 192, 0, 0}, "0"},
    };
    // Family and pixel size are taken from DesignFont's answer, not from a fixed font name, so the
    // expectation follows whatever font that function picks.
    const QFont design = DesignFont(kProportionalGothic, 13, true);
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = form->findChild<QLabel*>(c.name);
        // findChild gives null when no QLabel has that name. The ASSERT then ends the whole test
        // before the pointer is used, and the remaining rows go unchecked.
        ASSERT_NE(label, nullptr);
        // Only the corner of the rectangle counts here: {8, 40, 0, 0} stands for the point (8,
        // 40). The size is held against the size hint below.
        EXPECT_EQ(label->pos(), c.geometry.topLeft());
        EXPECT_EQ(label->text().toStdString(), c.text);
        EXPECT_EQ(label->size(), label->sizeHint()) << "sized to its text";
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_EQ(label->font().family(), design.family());
        EXPECT_EQ(label->font().pixelSize(), design.pixelSize());
        EXPECT_TRUE(label->font().bold());
    }
}

TEST_F(LayoutTest, MessageLineIsFixedYellowLargeAndCentred) {
    EXPECT_EQ(form->Label13->geometry(), QRect(24, 216, 161, 25));
    EXPECT_EQ(form->Label13->text().toStdString(), "Good Luck!");
    EXPECT_EQ(form->Label13->palette().color(QPalette::WindowText), QColor(255, 255, 0));
    EXPECT_EQ(form->Label13->font().pixelSize(),
              DesignFont(kProportionalGothic, 21, true).pixelSize());
    EXPECT_TRUE(form->Label13->font().bold());
    // Alignment is a set of flags; masking it checks the horizontal part and leaves the vertical
    // one open.
    EXPECT_TRUE(form->Label13->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(form->Label13->textFormat(), Qt::PlainText);
}

struct ButtonCase {
    // A pointer to a member of TForm1, so a row can name a button before any form exists. The test
    // applies it to the open form with ->*, which needs the raw pointer from get().
    TButton* TForm1::*button;
    const char* name;
    QRect geometry;
    const char* caption;
    bool whiteText;
    int pixelHeight;
};

TEST_F(LayoutTest, ButtonsStandWhereDesignedWithTheirCaptionsAndColours) {
    // The places of HIT, STAND and NEXT overlap the digit keys: HIT covers x 328 to 408 and y 216
    // to 240, the keys x 312 to 431 and y 200 to 247. Geometry can be read from a hidden button
    // too, so all rows are checked in the one state the table opens in.
    const ButtonCase cases[] = {
        {&TForm1::Button1, "Button1", {432, 224, 89, 24}, "BET(&B)", true, 13},
        {&TForm1::Button2, "Button2", {328, 216, 81, 25}, "HIT(&H)", true, 13},
        {&TForm1::Button3, "Button3", {424, 216, 81, 25}, "STAND(&S)", true, 13},
        {&TForm1::Button4, "Button4", {360, 216, 113, 25}, "NEXT(&N)", true, 13},
        {&TForm1::Button5, "Button5", {312, 224, 24, 24}, "0", false, 15},
        {&TForm1::Button6, "Button6", {336, 224, 24, 24}, "1", false, 15},
        {&TForm1::Button7, "Button7", {360, 224, 24, 24}, "2", false, 15},
        {&TForm1::Button8, "Button8", {384, 224, 24, 24}, "3", false, 15},
        {&TForm1::Button9, "Button9", {408, 224, 24, 24}, "4", false, 15},
        {&TForm1::Button10, "Button10", {312, 200, 24, 24}, "5", false, 15},
        {&TForm1::Button11, "Button11", {336, 200, 24, 24}, "6", false, 15},
        {&TForm1::Button12, "Button12", {360, 200, 24, 24}, "7", false, 15},
        {&TForm1::Button13, "Button13", {384, 200, 24, 24}, "8", false, 15},
        {&TForm1::Button14, "Button14", {408, 200, 24, 24}, "9", false, 15},
        {&TForm1::Button15, "Button15", {432, 200, 89, 24}, "CLEAR(&C)", false, 13},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        TButton* button = form.get()->*c.button;
        EXPECT_EQ(button->objectName().toStdString(), c.name);
        EXPECT_EQ(button->geometry(), c.geometry);
        EXPECT_EQ(button->text().toStdString(), c.caption);
        EXPECT_EQ(button->palette().color(QPalette::ButtonText),
                  QColor(c.whiteText ? Qt::white : Qt::black));
        EXPECT_EQ(button->font().pixelSize(),
                  DesignFont(kProportionalGothic, c.pixelHeight, true).pixelSize());
        EXPECT_TRUE(button->font().bold());
        // The accelerator is the table's own: no Qt mnemonic that would move the focus.
        EXPECT_TRUE(button->shortcut().isEmpty());
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

// Relative luminance as WCAG defines it, from 0 for black to 1 for white, since the three weights
// add up to 1. The table's green (0, 128, 0) has a green channel of 0.502, which becomes about
// 0.216 and, weighted, about 0.154.
double Luminance(const QColor& c) {
    const auto channel = [](double v) {
        // Undoes the sRGB curve. Of the 8-bit values, 0 to 10 take the straight branch (10 / 255
        // is about 0.0392) and the rest take the power.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

TEST_F(LayoutTest, ButtonCaptionsCanBeReadOnTheirFaces) {
    for (const TButton* button : form->Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        const double text = Luminance(button->palette().color(QPalette::ButtonText));
        const double face = Luminance(button->palette().color(QPalette::Button));
        // The lighter colour goes on top, so the ratio is at least 1 whichever of the two is the
        // text. The 0.05 keeps the divisor above zero for black; black on white gives 1.05 / 0.05
        // = 21.
        const double contrast = (std::max(text, face) + 0.05) / (std::min(text, face) + 0.05);
        EXPECT_GE(contrast, 4.5);
    }
}

// Symmetric in its arguments, with results from 1 for equal colours to 21 for black and white.
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(LayoutTest, TheFocusedButtonShowsARingSeenOnTheTableAndOnItsFace) {
    const QColor green(0, 128, 0);
    for (TButton* button : form->Buttons()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Several buttons are hidden while betting, and a hidden widget cannot hold the focus, so
        // each is shown first.
        button->show();
        // The picture without the ring has to be taken before setFocus; it is the baseline for the
        // two EXPECT_NE checks below.
        const QImage plain = button->grab().toImage();
        // As when the window comes back to the front: BET does not place a stake then.
        button->setFocus(Qt::ActiveWindowFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QImage focused = button->grab().toImage();
        const QColor face = button->palette().color(QPalette::Button);
        // Along each edge: the ring's outermost pixels lie on the table's green. The ring has
        // two tones, black outside and a white lining just inside it, so that one of them
        // stands out from a light face and the other from a dark one.
        const int w = focused.width();
        const int h = focused.height();
        const int in = kFocusRingWidth;
        // One pair of points at the middle of each side, the lining kFocusRingWidth pixels further
        // in than the outer one. For a 24 by 24 key the left pair is (0, 12) and (in, 12), the
        // right pair (23, 12) and (23 - in, 12).
        const struct {
            QPoint outer, lining;
        } edges[] = {
            {{0, h / 2}, {in, h / 2}},
            {{w - 1, h / 2}, {w - 1 - in, h / 2}},
            {{w / 2, 0}, {w / 2, in}},
            {{w / 2, h - 1}, {w / 2, h - 1 - in}},
        };
        for (const auto& edge : edges) {
            const QColor outer = focused.pixelColor(edge.outer);
            const QColor lining = focused.pixelColor(edge.lining);
            // Black against the table's green gives about 0.204 / 0.05 = 4.1, above the 3.0 asked
            // for.
            EXPECT_GE(Contrast(outer, green), 3.0) << edge.outer.x() << "," << edge.outer.y();
            EXPECT_GE(std::max(Contrast(outer, face), Contrast(lining, face)), 3.0)
                << edge.lining.x() << "," << edge.lining.y();
            EXPECT_NE(outer, plain.pixelColor(edge.outer))
                << "the ring is drawn only with the focus";
            EXPECT_NE(lining, plain.pixelColor(edge.lining))
                << "the ring is drawn only with the focus";
        }
        // Takes the focus off the button again, so that the next one does not start from this
        // one's state.
        form->TableArea->setFocus(Qt::OtherFocusReason);
    }
}

TEST_F(LayoutTest, CardPlacesShowTheEmptyPicture) {
    for (int slot = 1; slot <= 14; ++slot) {
        SCOPED_TRACE(slot);
        TImage* image = form->SlotImage(slot);
        EXPECT_EQ(image->objectName(), QString("Image%1").arg(slot));
        // Slots 1 to 7 form the upper row and 8 to 14 the lower, both counted from column 0. Slot
        // 10 is column 2 of the lower row: x = 80 + 64 * 2 = 208, y = 112.
        const int column = slot <= 7 ? slot - 1 : slot - 8;
        EXPECT_EQ(image->geometry(), QRect(80 + 64 * column, slot <= 7 ? 16 : 112, 55, 79));
        EXPECT_EQ(PictureIn(slot), "no.bmp");
    }
}

TEST_F(LayoutTest, StakeFieldIsEmptyUnlimitedAndHasTheFocus) {
    EXPECT_EQ(form->Edit1->geometry(), QRect(240, 224, 57, 21));
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    // QLineEdit stops at 32767 characters by default, which would cut off a paste of
    // kMaxPasteLength, so the limit must have been lifted.
    EXPECT_EQ(form->Edit1->maxLength(), std::numeric_limits<int>::max());
    EXPECT_EQ(FocusName(), "Edit1");
}

TEST_F(LayoutTest, BettingControlsAreTheOnlyOnesShown) {
    EXPECT_EQ(Visible(), kBetting);
    // Labels are checked apart from the set of betting controls. Label8 is left out, so this loop
    // says nothing about whether it is shown.
    for (QLabel* label : form->TableArea->findChildren<QLabel*>())
        if (label != form->Label8) {
            EXPECT_TRUE(label->isVisible()) << label->objectName().toStdString();
        }
    // The same figures the label test expects as text: 500 in Label7, 0 in Label11 and Label12.
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(GameState.Wins, 0);
    EXPECT_EQ(GameState.Losses, 0);
    for (auto* timer :
         {form->Timer1.get(), form->Timer2.get(), form->Timer3.get(), form->Timer4.get(),
          form->Timer5.get(), form->Timer6.get(), form->Timer7.get(), form->Timer8.get(),
          form->Timer9.get(), form->Timer10.get(), form->Timer11.get()})
        EXPECT_FALSE(timer->Enabled());
}

TEST_F(LayoutTest, TimersHaveTheirIntervals) {
    // Covers Timer1 to Timer10. Timer11 appears only in the check above that no timer runs at the
    // start.
    const std::pair<TTimer*, int> cases[] = {
        {form->Timer1.get(), 500},  {form->Timer2.get(), 1000}, {form->Timer3.get(), 1500},
        {form->Timer4.get(), 2000}, {form->Timer5.get(), 500},  {form->Timer6.get(), 1000},
        {form->Timer7.get(), 1500}, {form->Timer8.get(), 2000}, {form->Timer9.get(), 2500},
        {form->Timer10.get(), 3000}};
    for (const auto& [timer, interval] : cases)
        EXPECT_EQ(timer->Interval(), interval);
}

TEST_F(LayoutTest, MenuHasItsItemsCaptionsAndShortcuts) {
    const QList<QAction*> top = form->menuBar()->actions();
    // An ASSERT, because the lines below index the list up to 2.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0]->menu(), form->KG1);
    EXPECT_EQ(top[1]->menu(), form->KR1);
    EXPECT_EQ(top[2]->menu(), form->KH1);
    EXPECT_EQ(form->KG1->title(), QString("ゲーム(&G)"));
    EXPECT_EQ(form->KR1->title(), QString("記録(&R)"));
    EXPECT_EQ(form->KH1->title(), QString("ヘルプ(&P)"));

    struct Item {
        QMenu* menu;
        QAction* action;
        const char* name;
        QString caption;
        QKeySequence shortcut;
    };
    const Item items[] = {
        {form->KG1, form->Repeat1, "Repeat1", "やり直し(&R)", QKeySequence(Qt::Key_F5)},
        // Not in the design: the sound switch, on a letter the table leaves free.
        {form->KG1, form->Sound1, "Sound1", "効果音(&O)", QKeySequence()},
        {form->KG1, form->Exit1, "Exit1", "終了(&E)", QKeySequence(Qt::Key_F10)},
        {form->KR1, form->Best1, "Best1", "最高記録(&B)", QKeySequence()},
        // Not in the design: the statistics.
        {form->KR1, form->Stats1, "Stats1", "統計(&T)", QKeySequence()},
        {form->KR1, form->Clear1, "Clear1", "記録クリア(&C)", QKeySequence()},
        {form->KH1, form->KH2, "KH2", "ヘルプ(&P)", QKeySequence(Qt::Key_F1)},
        // Not in the design: the advisor, on a key and a letter the table leaves free.
        {form->KH1, form->Advice1, "Advice1", "アドバイザー(&A)", QKeySequence(Qt::Key_F2)},
        // Not in the design: the languages, each in its own script.
        {form->Language1, form->Automatic1, "Automatic1", "自動", QKeySequence()},
        {form->Language1, form->Japanese1, "Japanese1", "日本語", QKeySequence()},
        {form->Language1, form->English1, "English1", "English", QKeySequence()},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.name);
        // Checks that the item is in its menu, not at which position; only the language submenu
        // has its place tested, further down.
        EXPECT_TRUE(item.menu->actions().contains(item.action));
        EXPECT_EQ(item.action->objectName().toStdString(), item.name);
        EXPECT_EQ(item.action->text(), item.caption);
        EXPECT_EQ(item.action->shortcut(), item.shortcut);
        // An application shortcut works whichever of the program's windows is active, while Qt's
        // default is bound to one window. Items without a key are not held to it.
        if (!item.shortcut.isEmpty()) {
            EXPECT_EQ(item.action->shortcutContext(), Qt::ApplicationShortcut);
        }
    }
    // Together with the contains checks this rules out extra entries; a separator would count as
    // an action too. The help menu's third entry is the language submenu.
    EXPECT_EQ(form->KG1->actions().size(), 3);
    EXPECT_EQ(form->KR1->actions().size(), 3);
    EXPECT_EQ(form->KH1->actions().size(), 3);
    EXPECT_EQ(form->KH1->actions().back()->menu(), form->Language1);
    EXPECT_EQ(form->Language1->title(), QString("言語(&L)"));

    // The statistics' letter is taken by no other item of its menu and no button.
    const auto letter = [](const QString& caption) {
        const qsizetype at = caption.indexOf(QLatin1Char('&'));
        // "統計(&T)" gives T; a caption without an ampersand gives a null QChar. A character must
        // follow the ampersand.
        return at < 0 ? QChar() : caption.at(at + 1).toUpper();
    };
    const QChar stats = letter(form->Stats1->text());
    for (const QAction* other : form->KR1->actions()) {
        if (other != form->Stats1) {
            EXPECT_NE(letter(other->text()), stats) << other->text().toStdString();
        }
    }
    // Only the statistics' letter is held to this rule: B and C each serve both a button and an
    // item of the record menu.
    for (const TButton* button : form->Buttons())
        EXPECT_NE(button->Accelerator(), stats) << button->objectName().toStdString();
}

TEST_F(LayoutTest, FocusOrderRunsFromTheStakeFieldThroughTheButtons) {
    std::vector<std::string> order{"Edit1"};
    QWidget* w = form->Edit1;
    // The focus chain is a ring that also holds hidden widgets, so HIT, STAND and NEXT are met
    // although betting does not show them. With a button missing from it, the walk would come
    // round to the stake field and the lists would differ.
    for (int i = 0; i < 15; ++i) {
        w = w->nextInFocusChain();
        // The chain also contains widgets that Tab passes over, such as labels; they are skipped
        // until one accepts Tab.
        while (w->focusPolicy() == Qt::NoFocus || !(w->focusPolicy() & Qt::TabFocus))
            w = w->nextInFocusChain();
        order.push_back(w->objectName().toStdString());
    }
    std::vector<std::string> expected{"Edit1"};
    for (int n = 1; n <= 15; ++n)
        expected.push_back("Button" + std::to_string(n));
    EXPECT_EQ(order, expected);
    // The bare table takes the focus by a click or from the program, never by Tab.
    EXPECT_EQ(form->TableArea->focusPolicy(), Qt::ClickFocus);
}

} // namespace
