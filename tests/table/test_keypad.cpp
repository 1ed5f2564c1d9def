// The stake field: the keypad appends digits, CLEAR empties it, the player can type into it.

#include "tests/support/tablefixture/tablefixture.h"

#include <QTest>

namespace {

// Exercises the stake field through the keypad buttons, the keyboard and a mixture of both, on a
// newly opened table. Clicking a digit leaves the focus on its button, so the keys that follow go
// there and not to the field.
class KeypadTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        OpenTable();
    }
};

TEST_F(KeypadTest, EachDigitButtonAppendsItsDigit) {
    // Button numbers run five ahead of their digits: Button5 is 0 and Button14 is 9.
    const std::pair<TButton * TForm1::*, const char*> cases[] = {
        {&TForm1::Button5, "0"},  {&TForm1::Button6, "1"},  {&TForm1::Button7, "2"},
        {&TForm1::Button8, "3"},  {&TForm1::Button9, "4"},  {&TForm1::Button10, "5"},
        {&TForm1::Button11, "6"}, {&TForm1::Button12, "7"}, {&TForm1::Button13, "8"},
        {&TForm1::Button14, "9"}};
    for (const auto& [button, digit] : cases) {
        // Starting from a filled field tells appending from replacing: Button7 must give "72", not
        // "2".
        form->Edit1->setText("7");
        Click(form.get()->*button);
        EXPECT_EQ(form->Edit1->text().toStdString(), std::string("7") + digit);
    }
}

TEST_F(KeypadTest, DigitsAppendWithoutLimitAndClearEmpties) {
    Click(form->Button6);
    Click(form->Button5);
    Click(form->Button5);
    EXPECT_EQ(form->Edit1->text().toStdString(), "100");

    // Far past a line edit's usual 32767 characters.
    const QString longText(40000, QChar('9'));
    form->Edit1->setText(longText);
    Click(form->Button5);
    // The 40000 characters set above plus the one appended, so neither step cut the text short.
    EXPECT_EQ(form->Edit1->text().size(), 40001);

    Click(form->Button15);
    EXPECT_TRUE(form->Edit1->text().isEmpty());
    EXPECT_EQ(GameState.Money, 500);
}

TEST_F(KeypadTest, DigitsCanBeTypedIntoTheField) {
    QTest::keyClicks(form->Edit1, "250");
    EXPECT_EQ(form->Edit1->text().toStdString(), "250");
    // The click adds at the end of what was typed, so 250 becomes 2505.
    Click(form->Button10);
    EXPECT_EQ(form->Edit1->text().toStdString(), "2505");
}

TEST_F(KeypadTest, EnterOnAClickedDigitAppendsItAgain) {
    Click(form->Button7);
    EXPECT_EQ(FocusName(), "Button7") << "a mouse click moves the focus to the button";
    Key(Qt::Key_Return);
    Key(Qt::Key_Enter, Qt::KeypadModifier);
    Key(Qt::Key_Space);
    // One 2 from the click and one from each of the three keys.
    EXPECT_EQ(form->Edit1->text().toStdString(), "2222");
}

TEST_F(KeypadTest, PlainLetterOnAFocusedDigitPressesTheButtonOfThatLetter) {
    Click(form->Button6);
    Click(form->Button5);
    // A digit button takes no text, so a plain letter here acts as an accelerator, as it does on
    // the bare table.
    Key(Qt::Key_C);
    EXPECT_TRUE(form->Edit1->text().isEmpty()) << "C is CLEAR";
    Click(form->Button6);
    Click(form->Button5);
    Click(form->Button5);
    Key(Qt::Key_B);
    EXPECT_EQ(GameState.Money, 400) << "B placed the stake";
    EXPECT_EQ(Visible(), "Label8");
}

} // namespace
