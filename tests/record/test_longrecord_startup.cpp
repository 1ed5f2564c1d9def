// The game's start-up with a record holding a value of megabytes, through the same start-up
// code as the game: the table opens ready for a stake, the hidden record dialog holds only
// what fits of the value, and the close still compares the bankroll with the stored best.

#include "app/startup.h"
#include "record/bestrecord.h"
#include "record/bj102d.h"
#include "rules/gamestate.h"
#include "table/bj102.h"
#include "tests/support/assetfolder.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/storefolder/storefolder.h"
#include "tests/support/testclock/testclock.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QChar kEllipsis(0x2026);

// A record file with 10 MB of one character between two pieces of INI text.
struct LongValue {
    const char* name;
    const char* before;
    char fill;
    const char* after;
    QLabel* TForm2::*label; // where the long value is shown
    const char* shownStart; // what the label shows begins with this
    int closingMoney;       // below the stored best: the close keeps the record
};

void PrintTo(const LongValue& c, std::ostream* os) {
    *os << c.name;
}

class LongRecordAtStartUp : public testing::TestWithParam<LongValue> {
protected:
    void SetUp() override { GameState = TGameState{}; }
    void TearDown() override { DestroyForms(); }

    StoreFolder store;
    AssetFolder assets;
    TestClock clock{40'000'000};
    ErrorBoxCatcher boxes;
};

TEST_P(LongRecordAtStartUp, OpensTheTableAndKeepsTheDialogToWhatFits) {
    const LongValue& c = GetParam();
    store.WriteRecordFile(c.before + QByteArray(10 << 20, c.fill) + c.after);
    StartBlackJack(clock);
    ASSERT_NE(Form1, nullptr);
    ASSERT_NE(Form2, nullptr);
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(Form1->Label7->text().toStdString(), "500");
    EXPECT_TRUE(Form1->Edit1->isEnabled());
    EXPECT_FALSE(Form2->isVisible());

    QLabel* label = Form2->*c.label;
    const QString shown = label->text();
    EXPECT_TRUE(shown.startsWith(c.shownStart)) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.endsWith(kEllipsis)) << shown.right(40).toStdString();
    EXPECT_LT(shown.size(), 40);
    EXPECT_TRUE(Form2->rect().contains(label->geometry()));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(iface, nullptr);
    EXPECT_LE(iface->text(QAccessible::Name).size(), kValueTextLimit + 8);

    // Shown, the dialog lays out no more than it did hidden.
    Form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form2));
    EXPECT_EQ(label->text(), shown);

    // The stored best is read from the whole value, as before.
    const QByteArray before = store.RecordBytes();
    GameState.Money = c.closingMoney;
    QSignalSpy closed(Form1, &TForm1::closed);
    Form1->Exit1->trigger();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(store.RecordBytes(), before) << "a bankroll below the record saved nothing";
}

const LongValue kLongValues[] = {
    {"TenMegabytesOfTime", "[BJ]\nMoney\\Money=800\nTime\\Time=", 'x', "\nWin\\Win=5\n",
     &TForm2::Label8, "xxxxxxxx", 700},
    {"TenMegabytesOfZerosBeforeTheMoney", "[BJ]\nMoney\\Money=", '0', "600\nTime\\Time=t\n",
     &TForm2::Label5, "00000000", 599},
    {"TenMegabytesOfWins", "[BJ]\nLose\\Lose=4\nMoney\\Money=800\nWin\\Win=", '9', "\n",
     &TForm2::Label6, "9", 700},
};

INSTANTIATE_TEST_SUITE_P(Records, LongRecordAtStartUp, testing::ValuesIn(kLongValues),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
