// Damaged picture files at the table, on the test clock. Every kind of damage, wherever the
// table loads the file, gives exactly one error box for the step that loaded it (an empty
// file none: it is an empty picture), leaves the image showing what it showed, never
// crashes or hangs, and the game goes on: the hand settles as dealt and the next one plays.

#include "platform/errorbox.h"
#include "rules/settlement.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTest>
#include <QTimer>
#include <utility>

namespace {

const QString kInvalidBitmap = "ﾋﾞｯﾄﾏｯﾌﾟｲﾒｰｼﾞが不正です.";

// A 24-bit bitmap with a 40-byte header, bottom-up, all of one colour.
QByteArray Bitmap(int width, int height) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray b;
    const auto u16 = [&b](unsigned v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8 & 0xff));
    };
    const auto u32 = [&](unsigned v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    b.append("BM");
    u32(unsigned(54 + rowBytes * height));
    u32(0);
    u32(54);
    u32(40);
    u32(unsigned(width));
    u32(unsigned(height));
    u16(1);
    u16(24);
    u32(0);
    u32(unsigned(rowBytes * height));
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    b.append(QByteArray(qsizetype{rowBytes} * height, char(0x80)));
    return b;
}

QByteArray Patched(QByteArray bytes, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i) & 0xff);
    return bytes;
}

QByteArray Png() {
    QImage image(55, 79, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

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

const QByteArray kCard = Bitmap(55, 79);

std::vector<Damage> Damages() {
    return {
        {"TruncatedPixels", FileOf(kCard.left(54 + kCard.size() / 2)), Result::Invalid,
         "reading past the end of a short file, or showing half a card"},
        {"CutInsideTheHeader", FileOf(kCard.left(30)), Result::Invalid,
         "reading header fields the file does not have"},
        {"OnlyTheLetters", FileOf("BM"), Result::Invalid, "a two-byte file taken for a bitmap"},
        {"HeaderSize0", FileOf(Patched(kCard, 14, 0)), Result::Invalid,
         "a header size of 0 accepted"},
        {"HeaderSize56", FileOf(Patched(kCard, 14, 56)), Result::Invalid,
         "a header of a size the loader does not know taken as 40"},
        {"HeaderSize124", FileOf(Patched(kCard, 14, 124)), Result::Invalid,
         "a newer header accepted though only 12 or 40 are"},
        {"HeaderSizeHuge", FileOf(Patched(kCard, 14, 0xfffffff0u)), Result::Invalid,
         "a header size that overflows the end of the header"},
        {"HugeDimensions", FileOf(Patched(Patched(kCard, 18, 0x7fffffff), 22, 0x7fffffff)),
         Result::Invalid, "memory for 2^62 pixels asked for before the data is checked"},
        {"OneMillionPixelsWide", FileOf(Patched(Patched(kCard, 18, 1 << 20), 22, 1)),
         Result::Invalid, "a row far wider than the file"},
        {"SixteenThousandSquare", FileOf(Patched(Patched(kCard, 18, 16384), 22, 16384)),
         Result::Invalid, "a 768 MB picture allocated for a 13 kB file"},
        {"NegativeWidth", FileOf(Patched(kCard, 18, 0xffffffc9u)), Result::Invalid,
         "a negative width taken as a huge one, or as 55"},
        {"ZeroHeight", FileOf(Patched(kCard, 22, 0)), Result::Invalid,
         "a picture without rows accepted"},
        {"PixelsBeyondTheEnd", FileOf(Patched(kCard, 10, 0x7fffff00)), Result::Invalid,
         "a pixel offset past the end of the file"},
        {"NotABitmapAtAll", FileOf("GIF89a this is no bitmap\n"), Result::Invalid,
         "the picture's kind guessed from its contents"},
        {"PngUnderABitmapName", FileOf(Png()), Result::Invalid,
         "the picture's kind guessed from its contents"},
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
        EXPECT_EQ(VisibleControls(*form), "Edit1 Button1 Button5 Button6 Button7 Button8 Button9 "
                                          "Button10 Button11 Button12 Button13 Button14 Button15");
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
