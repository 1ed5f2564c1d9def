/*
 * Drives a real TForm1 with mouse clicks and a clock moved by hand, so a test decides which cards
 * come up and when they appear. A wanted deal is found by trying seed times on a scratch state,
 * and the clock is left at the matching time for the next bet to deal from. Cards after the first
 * two of a row are written into the global GameState between the bet and the clock's advance. The
 * helpers that bet, click or read the table need OpenTable to have run first.
 */
#include "tests/support/tablefixture/tablefixture.h"

#include "platform/sound.h"
#include "tests/support/bitmaps/bitmapfile.h"

#include <QApplication>
#include <QTest>

// The rows are moved into the returned function, so it may outlive the arguments. Cards({10, 0},
// {11}) accepts a 10 in slot 1 and an ace in slot 8, with anything in slots 2 and 9.
DealWanted Cards(std::vector<int> dealer, std::vector<int> player) {
    return [dealer = std::move(dealer), player = std::move(player)](const TGameState& s) {
        for (std::size_t i = 0; i < dealer.size(); ++i)
            if (dealer[i] != 0 && s.CardValue[kFirstDealerSlot + i] != dealer[i])
                return false;
        for (std::size_t i = 0; i < player.size(); ++i)
            if (player[i] != 0 && s.CardValue[kFirstPlayerSlot + i] != player[i])
                return false;
        return true;
    };
}

std::string VisibleControls(const TForm1& form) {
    std::string names;
    const auto add = [&names](const QWidget* w) {
        if (!w->isVisible())
            return;
        if (!names.empty())
            names += ' ';
        names += w->objectName().toStdString();
    };
    add(form.Edit1);
    add(form.Label8);
    for (const TButton* button : form.Buttons())
        add(button);
    return names;
}

std::uint32_t FindDeal(TestClock& clock, const DealWanted& wanted, std::uint32_t from) {
    constexpr std::uint32_t kDay = 86'400'000;
    TGameState scratch;
    for (std::uint32_t t = from; t < kDay; ++t) {
        clock.SetTimeOfDay(t);
        DealCards(scratch);
        if (wanted(scratch))
            return t;
    }
    // This failure does not stop the test: ArrangeDeal goes on with time 0 and whatever deal that
    // seeds.
    ADD_FAILURE() << "no time of day gives the wanted deal";
    return 0;
}

namespace {

QByteArray Bitmap(const QColor& color) {
    return Filled(4, 4, color, "BMP");
}

} // namespace

void WritePictures(const AssetFolder& folder) {
    const QByteArray card = Bitmap(Qt::white);
    // Ranks are padded to two digits: suit A with rank 1 gives "A01.bmp".
    for (const char* suit : {"A", "B", "C", "D"})
        for (int rank = 1; rank <= 13; ++rank)
            folder.Write(QString("%1%2.bmp").arg(suit).arg(rank, 2, 10, QChar('0')), card);
    folder.Write("no.bmp", Bitmap(QColor(0, 96, 0)));
    folder.Write("closed.bmp", Bitmap(Qt::blue));
}

void TableTest::SetUp() {
    GameState = TGameState{};
    // A table closed by an earlier test ended the sound waits of the whole process.
    ResumeSoundWaits();
    WritePictures(assets);
}

void TableTest::TearDown() {
    form.reset();
}

void TableTest::OpenTable() {
    form = std::make_unique<TForm1>(clock, sounds);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void TableTest::ArrangeDeal(const DealWanted& wanted) {
    clock.SetTimeOfDay(FindDeal(clock, wanted));
}

void TableTest::PlaceBet(const QString& stake) {
    form->Edit1->setText(stake);
    Click(form->Button1);
}

void TableTest::DealHand(const DealWanted& wanted, const QString& stake) {
    ArrangeDeal(wanted);
    PlaceBet(stake);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(Visible(), "Label8") << "the stake " << stake.toStdString() << " was refused";
    clock.Advance(2000);
}

namespace {

// Turns a card value into a rank for SetCard: 11 becomes 1, the ace, and 10 stays the ten, never a
// face card.
int RankOfValue(int value) {
    return value == 11 ? 1 : value;
}

} // namespace

void TableTest::DealHand(const std::vector<int>& dealer, const std::vector<int>& player,
                         const QString& stake) {
    const auto firstTwo = [](const std::vector<int>& row) {
        return std::vector<int>(row.begin(), row.size() > 2 ? row.begin() + 2 : row.end());
    };
    ArrangeDeal(Cards(firstTwo(dealer), firstTwo(player)));
    PlaceBet(stake);
    ASSERT_EQ(Visible(), "Label8") << "the stake " << stake.toStdString() << " was refused";
    // These go in after the bet, because the bet makes the deal. For a player row {10, 6, 10}, the
    // seed supplies 10 and 6, and the last 10 goes to slot 8 + 2 = 10.
    for (std::size_t i = 2; i < dealer.size(); ++i)
        SetCard(GameState, kFirstDealerSlot + static_cast<int>(i), 0, RankOfValue(dealer[i]));
    for (std::size_t i = 2; i < player.size(); ++i)
        SetCard(GameState, kFirstPlayerSlot + static_cast<int>(i), 3, RankOfValue(player[i]));
    clock.Advance(2000);
}

void TableTest::Hit(int times) {
    for (int i = 0; i < times; ++i)
        Click(form->Button2);
}

void TableTest::FinishHand() {
    // Pending steps must end before STAND is looked for; the second run plays out what the click
    // started. A hand already past STAND skips that click.
    clock.RunUntilIdle();
    if (form->Button3->isVisible())
        Click(form->Button3);
    clock.RunUntilIdle();
    if (form->Button4->isVisible())
        Click(form->Button4);
    else
        form->Repeat1->trigger(); // the game was over
}

void TableTest::Click(TButton* button) {
    ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString() << " is hidden";
    QTest::mouseClick(button, Qt::LeftButton);
}

void TableTest::Key(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // The cast picks the QWidget overload, since a bare nullptr would fit the QWindow one too.
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

std::string TableTest::Visible() const {
    return VisibleControls(*form);
}

std::string TableTest::PictureIn(int slot) const {
    return form->SlotImage(slot)->FileName().toStdString();
}

std::string TableTest::FocusName() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "(none)";
}
