// Damaged picture files at the table, on the test clock. Every kind of damage, wherever the
// table loads the file, gives exactly one error box for the step that loaded it (an empty
// file none: it is an empty picture), leaves the image showing what it showed, never
// crashes or hangs, and the game goes on: the hand settles as dealt and the next one plays.

#include "platform/errorbox.h"
#include "rules/settlement.h"
#include "tests/support/bitmaps/bitmapfile.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <utility>

namespace {

const QString kInvalidBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.";

enum class Result {
    Invalid,    // "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です"
    CannotOpen, // "ﾌｧｲﾙ %s は開けません"
    Empty,      // no failure: an empty picture
};

struct Damage {
    const char* name;
    std::function<void(const AssetFolder&, const QString&)> make;
    Result result;
    const char* catches;
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// A damage that puts a file of these bytes in the picture's place.
std::function<void(const AssetFolder&, const QString&)> FileOf(QByteArray bytes) {
    return [bytes = std::move(bytes)](const AssetFolder& folder, const QString& name) {
        folder.Remove(name);
        folder.Write(name, bytes);
    };
}

std::vector<Damage> Damages() {
    std::vector<Damage> damages;
    for (const BitmapDamage& d : BitmapDamages(Bitmap40(55, 79)))
        if (d.atTheTable)
            damages.push_back({d.name, FileOf(d.bytes), Result::Invalid, d.catches});
    const std::vector<Damage> files = {
        {"Empty", FileOf(QByteArray()), Result::Empty, "an empty file reported as a failure"},
        {"AFolderOfThatName",
         [](const AssetFolder& folder, const QString& name) {
             folder.Remove(name);
             QDir(folder.Path()).mkdir(name);
         },
         Result::CannotOpen, "a folder read as an empty file, or a crash opening it"},
        {"APipeOfThatName",
         [](const AssetFolder& folder, const QString& name) { folder.MakePipe(name); },
         Result::CannotOpen, "the game held for good opening a pipe that no one writes to"},
    };
    damages.insert(damages.end(), files.begin(), files.end());
    return damages;
}

// Where the table loads the damaged file.
enum class Place {
    DealtCard,   // "A05.bmp" is the player's first card: the second opening step
    CardBack,    // "closed.bmp": the third opening step
    HitCard,     // "A05.bmp" is the first card drawn with HIT
    DealerCard,  // "A05.bmp" is the dealer's hidden card: the first reveal step
    DealerDraw,  // "A05.bmp" is the first card the dealer draws: the second reveal step
    NextHand,    // "no.bmp" at NEXT
    RestartGame, // "no.bmp" at Restart
};

struct PlaceCase {
    const char* name;
    Place place;
    const char* file;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

const PlaceCase kPlaces[] = {
    {"DealtCard", Place::DealtCard, "A05.bmp"},    {"CardBack", Place::CardBack, "closed.bmp"},
    {"HitCard", Place::HitCard, "A05.bmp"},        {"DealerCard", Place::DealerCard, "A05.bmp"},
    {"DealerDraw", Place::DealerDraw, "A05.bmp"},  {"NextHand", Place::NextHand, "no.bmp"},
    {"RestartGame", Place::RestartGame, "no.bmp"},
};

bool IsA05(const TGameState& s, int slot) {
    return s.SuitLetter[slot] == "A" && s.RankText[slot] == "05";
}

// The deal wanted, with "A05.bmp" in slot a05 only (0: in no slot of the hand).
DealWanted WithFiveOfA(DealWanted wanted, int a05) {
    return [wanted = std::move(wanted), a05](const TGameState& s) {
        if (!wanted(s))
            return false;
        for (int slot = 1; slot <= kSlotCount; ++slot)
            if (IsA05(s, slot) != (slot == a05))
                return false;
        return true;
    };
}

class DamagedPicture : public TableTest,
                       public testing::WithParamInterface<std::tuple<PlaceCase, Damage>> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
        OpenTable();
    }

    void DamageTheFile() {
        const auto& [place, damage] = GetParam();
        damage.make(assets, place.file);
    }
    bool Fails() const { return std::get<1>(GetParam()).result != Result::Empty; }

    void ExpectTheBox() {
        const auto& [place, damage] = GetParam();
        switch (damage.result) {
        case Result::Invalid:
            EXPECT_EQ(boxes.Messages(), QStringList{kInvalidBitmap});
            break;
        case Result::CannotOpen:
            EXPECT_EQ(boxes.Messages(),
                      QStringList{QString("ﾌｧｲﾙ %1 は開けません.").arg(place.file)});
            break;
        case Result::Empty:
            EXPECT_EQ(boxes.Messages(), QStringList{});
            break;
        }
        for (const CaughtBox& box : boxes.Boxes())
            EXPECT_EQ(box.caption.toStdString(), kTableCaption);
        boxes.Clear();
    }

    // The image shows what it showed before when the load failed, else the empty picture.
    void ExpectImage(int slot, const std::string& before) {
        const TImage* image = form->SlotImage(slot);
        if (Fails()) {
            EXPECT_EQ(image->FileName().toStdString(), before);
            EXPECT_FALSE(image->Picture().isNull());
        } else {
            EXPECT_EQ(image->FileName().toStdString(), std::get<0>(GetParam()).file);
            EXPECT_TRUE(image->Picture().isNull());
        }
    }

    // Puts a card in a slot after the BET, as the dealer's draws and the player's hits.
    void Put(int slot, int suit, int rank) { SetCard(GameState, slot, suit, rank); }

    // STAND, the reveal and the result.
    void Stand() {
        Click(form->Button3);
        clock.RunUntilIdle();
    }

    ErrorBoxCatcher boxes;
};

TEST_P(DamagedPicture, GivesOneBoxAtMostAndTheGameGoesOn) {
    const auto& [place, damage] = GetParam();
    SCOPED_TRACE(damage.catches);
    // The step that loads the file, then what must hold right after it.
    switch (place.place) {
    case Place::DealtCard: {
        ArrangeDeal(WithFiveOfA(Cards({10, 8}, {5, 10}), kFirstPlayerSlot));
        DamageTheFile();
        PlaceBet("100");
        clock.Advance(2000);
        ExpectTheBox();
        ExpectImage(8, "no.bmp");
        EXPECT_EQ(PictureIn(1), CardPicture(1));
        EXPECT_EQ(PictureIn(2), "closed.bmp");
        EXPECT_EQ(PictureIn(9), CardPicture(9));
        EXPECT_EQ(VisibleControls(*form), "Label8 Button2 Button3");
        EXPECT_EQ(form->Label4->text().toStdString(), "15");
        clock.Advance(10'000);
        EXPECT_EQ(boxes.Count(), 0) << "the failed step is not retried";
        Stand();
        EXPECT_EQ(form->Label13->text().toStdString(), kLose);
        EXPECT_EQ(GameState.Money, 400);
        break;
    }
    case Place::CardBack: {
        ArrangeDeal(WithFiveOfA(Cards({10, 8}, {10, 9}), 0));
        DamageTheFile();
        PlaceBet("100");
        clock.Advance(2000);
        ExpectTheBox();
        ExpectImage(2, "no.bmp");
        EXPECT_EQ(VisibleControls(*form), "Label8 Button2 Button3");
        clock.Advance(10'000);
        EXPECT_EQ(boxes.Count(), 0) << "the failed step is not retried";
        Stand();
        EXPECT_EQ(PictureIn(2), CardPicture(2)) << "the reveal shows the hidden card all the same";
        EXPECT_EQ(form->Label13->text().toStdString(), kWin);
        EXPECT_EQ(GameState.Money, 600);
        break;
    }
    case Place::HitCard: {
        ArrangeDeal(WithFiveOfA(Cards({10, 8}, {10, 9}), 0));
        DamageTheFile();
        PlaceBet("100");
        Put(10, 0, 5); // "A05.bmp"
        clock.Advance(2000);
        Click(form->Button2);
        ExpectTheBox();
        ExpectImage(10, "no.bmp");
        EXPECT_EQ(GameState.CardPos, 10);
        if (Fails()) {
            // The card is neither counted nor sounded, and the buttons stay as they were.
            EXPECT_EQ(form->Label4->text().toStdString(), "19");
            EXPECT_EQ(VisibleControls(*form), "Label8 Button2 Button3");
        } else {
            EXPECT_EQ(form->Label4->text().toStdString(), "24");
            EXPECT_EQ(VisibleControls(*form), "Label8 Button3");
        }
        Stand();
        EXPECT_EQ(form->Label13->text().toStdString(), Fails() ? kWin : kLose);
        EXPECT_EQ(GameState.Money, Fails() ? 600 : 400);
        break;
    }
    case Place::DealerCard: {
        ArrangeDeal(WithFiveOfA(Cards({10, 5}, {10, 9}), 2));
        DamageTheFile();
        PlaceBet("100");
        Put(3, 1, 10); // the dealer draws to 25
        clock.Advance(2000);
        EXPECT_EQ(boxes.Count(), 0);
        Stand();
        ExpectTheBox();
        ExpectImage(2, "closed.bmp");
        EXPECT_EQ(PictureIn(3), CardPicture(3)) << "the later reveal steps run";
        EXPECT_EQ(form->Label2->text().toStdString(), "25");
        EXPECT_EQ(form->Label13->text().toStdString(), kWin);
        EXPECT_EQ(VisibleControls(*form), "Label8 Button4");
        EXPECT_EQ(GameState.Money, 600);
        break;
    }
    case Place::DealerDraw: {
        ArrangeDeal(WithFiveOfA(Cards({10, 6}, {10, 9}), 0));
        DamageTheFile();
        PlaceBet("100");
        Put(3, 0, 5); // "A05.bmp": the dealer draws to 21
        clock.Advance(2000);
        Stand();
        ExpectTheBox();
        ExpectImage(3, "no.bmp");
        EXPECT_EQ(PictureIn(2), CardPicture(2));
        EXPECT_EQ(form->Label2->text().toStdString(), "21");
        EXPECT_EQ(form->Label13->text().toStdString(), kLose);
        EXPECT_EQ(VisibleControls(*form), "Label8 Button4");
        EXPECT_EQ(GameState.Money, 400);
        break;
    }
    case Place::NextHand:
    case Place::RestartGame: {
        DealHand(WithFiveOfA(Cards({10, 8}, {10, 9}), 0));
        Stand();
        ASSERT_EQ(GameState.Money, 600);
        const std::string lastCard = PictureIn(1);
        DamageTheFile();
        if (place.place == Place::NextHand)
            Click(form->Button4);
        else
            form->Repeat1->trigger();
        ExpectTheBox();
        // The controls come before the pictures; the texts after them.
        EXPECT_EQ(VisibleControls(*form), kBetting);
        ExpectImage(1, lastCard);
        EXPECT_EQ(form->Label13->text().toStdString(), Fails() ? kWin : kGoodLuck);
        EXPECT_EQ(GameState.Money, place.place == Place::NextHand ? 600 : 500);
        break;
    }
    }
    if (HasFatalFailure())
        return;

    // The game goes on: the next hand plays through as dealt, with no box but the one for a
    // damaged card back, once more.
    const int money = GameState.Money;
    if (form->Button4->isVisible())
        Click(form->Button4);
    boxes.Clear();
    ArrangeDeal(WithFiveOfA(Cards({10, 7}, {10, 9}), 0));
    PlaceBet("100");
    ASSERT_EQ(VisibleControls(*form), "Label8");
    clock.Advance(2000);
    Stand();
    if (place.place == Place::CardBack)
        ExpectTheBox();
    EXPECT_EQ(boxes.Messages(), QStringList{});
    EXPECT_EQ(form->Label13->text().toStdString(), kWin);
    EXPECT_EQ(GameState.Money, money + 100);
    for (int slot : {1, 2, 8, 9})
        EXPECT_EQ(PictureIn(slot), CardPicture(slot));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedPicture,
                         testing::Combine(testing::ValuesIn(kPlaces), testing::ValuesIn(Damages())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Timer steps go on while the error box is open, but the step that failed does not come
// back: however long the box stays open, it stays the only one.
class BoxHeldOpen : public TableTest {
protected:
    ErrorBoxCatcher boxes;
};

TEST_F(BoxHeldOpen, TheFailedStepDoesNotComeBackWhileItsBoxIsOpen) {
    SetApplicationTitle(kTableCaption);
    OpenTable();
    ArrangeDeal(WithFiveOfA(Cards({10, 8}, {5, 10}), kFirstPlayerSlot));
    assets.Write("A05.bmp", "damaged");
    PlaceBet("100");
    boxes.SetAutoDismiss(false);
    int openWhileLater = -1;
    std::string visibleWhileOpen;
    QTimer::singleShot(0, [&] {
        // Runs in the box's own event loop.
        clock.Advance(60'000);
        openWhileLater = boxes.Count();
        visibleWhileOpen = VisibleControls(*form);
        boxes.DismissOpen();
    });
    clock.Advance(2000);
    EXPECT_EQ(openWhileLater, 1) << "a box over the box";
    EXPECT_EQ(visibleWhileOpen, "Label8 Button2 Button3") << "the other steps ran meanwhile";
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(boxes.Boxes()[0].timedOut);
    EXPECT_EQ(boxes.Messages(), QStringList{kInvalidBitmap});
    EXPECT_FALSE(form->Timer2->Enabled());
}

} // namespace
