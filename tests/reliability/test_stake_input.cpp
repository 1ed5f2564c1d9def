// Hostile input at the stake field. Whatever the player types or pastes, BET either places
// the stake, refuses it silently (0, negative, above the bankroll), or reports it once in
// the error box with the conversion message; a refusal changes nothing at all, and the
// table takes the next stake at once. A megabyte in the field (the keypad and typing have
// no bound) is refused with an elided message and the conversion gives up after a few
// digits. (A paste longer than kMaxPasteLength never reaches the field: test_paste.cpp.)

#include "platform/errorbox.h"
#include "rtl/rtl.h"
#include "tests/support/errorboxcatcher.h"
#include "tests/support/reliability/reliability.h"
#include "tests/support/tablefixture/tablefixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <cstring>
#include <iostream>
#include <sys/mman.h>
#include <unistd.h>

using rtl::TryStrToInt;

namespace {

enum class Entry {
    Set,      // the field's text set as a whole, as the keypad leaves it
    Typed,    // typed key by key into the field
    Pasted,   // pasted from the clipboard with Ctrl+V
    Composed, // committed by an input method, as a Japanese one sends full-width text
};

enum class Outcome {
    Reported, // one error box with the conversion message, nothing else changes
    Ignored,  // no box, nothing changes
    Placed,   // the stake is placed
};

struct StakeCase {
    const char* name;
    QString text;
    Entry entry;
    Outcome outcome;
    int stake;           // the stake placed (Placed only)
    const char* catches; // the fault the case would catch
    // The box's message where the text holds line breaks (each paragraph isolated on its
    // own); otherwise it is the text isolated whole (OneParagraphMessage).
    QString message = {};
};

void PrintTo(const StakeCase& c, std::ostream* os) {
    *os << c.name << " \"" << Printable(c.text) << "\"";
}

const QString kMegabyteOfDigits(1 << 20, QChar(u'7'));

std::vector<StakeCase> StakeCases() {
    using E = Entry;
    using O = Outcome;
    return {
        {"Empty", "", E::Set, O::Reported, 0, "an empty field read as 0 and refused silently"},
        {"SpacesOnly", "   ", E::Typed, O::Reported, 0,
         "skipping leading spaces past the end, or reading nothing as 0"},
        {"TrailingSpace", "50 ", E::Typed, O::Reported, 0, "a lenient parse that trims the text"},
        {"LeadingSpaces", "  50", E::Typed, O::Placed, 50, "leading spaces not skipped"},
        {"LeadingZero", "0500", E::Typed, O::Placed, 500,
         "a leading zero read as octal, or refused"},
        {"Negative", "-5", E::Typed, O::Ignored, 0,
         "a negative stake placed, so that losing raises the bankroll"},
        {"Zero", "0", E::Set, O::Ignored, 0, "a stake of nothing placed"},
        {"MinusZero", "-0", E::Set, O::Ignored, 0, "a sign with no digits after it refused"},
        {"PlusSign", "+7", E::Typed, O::Placed, 7, "a plus sign refused"},
        {"SignOnly", "+", E::Set, O::Reported, 0, "a lone sign read as 0"},
        {"Hexadecimal", "$1F4", E::Typed, O::Placed, 500, "hexadecimal not understood"},
        {"HexadecimalLowerCase", "$1f4", E::Set, O::Placed, 500, "lower-case hex digits refused"},
        {"DollarOnly", "$", E::Set, O::Reported, 0, "a lone \"$\" read as 0"},
        {"HexadecimalTooLarge", "$FFFFFFFF", E::Set, O::Reported, 0,
         "32-bit hexadecimal wrapped to -1 and refused silently"},
        {"SignedHexadecimal", "-$5", E::Set, O::Reported, 0, "a sign before \"$\" accepted"},
        {"CStyleHexadecimal", "0x1F4", E::Set, O::Reported, 0,
         "the store's 0x rule applied to the stake field"},
        {"JustAboveInt32", "2147483648", E::Typed, O::Reported, 0,
         "overflow wrapping to the smallest integer, refused silently"},
        {"JustBelowInt32", "-2147483649", E::Typed, O::Reported, 0,
         "underflow wrapping to the largest integer"},
        {"SmallestInt32", "-2147483648", E::Set, O::Ignored, 0,
         "negating the smallest integer overflows"},
        {"LargestInt32", "2147483647", E::Set, O::Ignored, 0, "a stake above the bankroll placed"},
        {"WrapsTo500", "4294967796", E::Set, O::Reported, 0,
         "a 64-bit value cut to 32 bits: 2^32 + 500 placed as 500"},
        {"ManyLeadingZeros", QString(40, QChar(u'0')) + "100", E::Set, O::Placed, 100,
         "a length limit on the digits rather than on the value"},
        {"Exponent", "1e3", E::Set, O::Reported, 0, "floating-point parsing"},
        {"Grouped", "1,000", E::Set, O::Reported, 0, "a locale's digit grouping accepted"},
        {"FullWidthDigits", "５００", E::Composed, O::Reported, 0,
         "Unicode digits read as decimal digits"},
        {"FullWidthDigitsPasted", "１２", E::Pasted, O::Reported, 0,
         "Unicode digits read as decimal digits"},
        {"ArabicIndicDigits", "٥٠٠", E::Set, O::Reported, 0,
         "Unicode digits read as decimal digits"},
        {"Markup", "<b>1</b>", E::Typed, O::Reported, 0,
         "the message shown as rich text (the digit would show bold, the tags vanish)"},
        {"Tab", "5\t0", E::Pasted, O::Reported, 0, "control characters skipped as blanks"},
        {"NewLine", "50\n", E::Set, O::Reported, 0, "a trailing line break trimmed",
         QStringLiteral("'\u206850\u2069\n\u2068\u2069' は整数ではありません.")},
        {"CarriageReturn", "\r50", E::Set, O::Reported, 0, "a leading control character skipped",
         QStringLiteral("'\u2068\u2069\r\u206850\u2069' は整数ではありません.")},
        {"Escape", "\x1b[31m9", E::Pasted, O::Reported, 0, "a terminal escape taken for a number"},
        {"Delete", "5\x7f", E::Set, O::Reported, 0, "DEL taken for a blank"},
        {"NulInTheMiddle", QString("5") + QChar(0) + "0", E::Pasted, O::Reported, 0,
         "the text cut at its zero character: converted as 5, or its message cut short"},
        {"MegabyteOfDigits", kMegabyteOfDigits, E::Set, O::Reported, 0,
         "a conversion that reads every digit, or a box a megabyte wide"},
        {"MegabyteOfSpacesThenAStake", QString(1 << 20, QChar(u' ')) + "5", E::Set, O::Placed, 5,
         "leading spaces skipped by a limit, or one at a time from the front"},
        {"LongestPaste", QString(kMaxPasteLength, QChar(u'7')), E::Pasted, O::Reported, 0,
         "a paste within the bound refused, or a box as wide as the paste"},
        {"LongestPasteOfSpacesThenAStake", QString(kMaxPasteLength - 1, QChar(u' ')) + "5",
         E::Pasted, O::Placed, 5, "a paste within the bound refused"},
    };
}

class StakeInput : public TableTest, public testing::WithParamInterface<StakeCase> {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SetApplicationTitle(kTableCaption);
        OpenTable();
        // One hand played first, so that the slots, Bet and the labels hold values that a
        // refused stake must leave alone.
        DealHand(Cards({10, 7}, {10, 9}), "100");
        FinishHand();
        ASSERT_EQ(GameState.Money, 600);
        boxes.Clear();
    }

    void Enter(const StakeCase& c) {
        form->Edit1->clear();
        form->Edit1->setFocus();
        switch (c.entry) {
        case Entry::Set:
            form->Edit1->setText(c.text);
            break;
        case Entry::Typed:
            QTest::keyClicks(form->Edit1, c.text);
            break;
        case Entry::Pasted:
            QGuiApplication::clipboard()->setText(c.text);
            QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier);
            break;
        case Entry::Composed: {
            QInputMethodEvent preedit(c.text, {});
            QCoreApplication::sendEvent(form->Edit1, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(c.text);
            QCoreApplication::sendEvent(form->Edit1, &commit);
            break;
        }
        }
        ASSERT_EQ(form->Edit1->text(), c.text) << "the field does not hold the text";
    }

    // The error box took the activation; give it back to the table as the window system
    // does when the box closes.
    void BackToTable() {
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    ErrorBoxCatcher boxes;
};

// The conversion message of a text without line breaks: the text between a first-strong
// isolate (U+2068) and its end (U+2069), so that it cannot turn the message's own words round.
QString OneParagraphMessage(const QString& text) {
    return QStringLiteral("'\u2068") + text + QStringLiteral("\u2069' は整数ではありません.");
}

// The conversion message, as the box shows it: up to 300 characters whole, a longer one
// with its start and end around an ellipsis.
void ExpectConversionMessage(const QString& shown, const StakeCase& c) {
    const QString full = c.message.isEmpty() ? OneParagraphMessage(c.text) : c.message;
    if (full.size() <= 300) {
        EXPECT_EQ(shown, full);
        return;
    }
    EXPECT_LE(shown.size(), 303) << "the box must not be as wide as the pasted text";
    EXPECT_TRUE(shown.startsWith(full.left(100)));
    EXPECT_TRUE(shown.endsWith(full.right(40)));
    EXPECT_TRUE(shown.contains(u'…'));
}

TEST_P(StakeInput, IsPlacedRefusedOrReportedOnce) {
    const StakeCase& c = GetParam();
    SCOPED_TRACE(c.catches);
    ASSERT_NO_FATAL_FAILURE(Enter(c));
    const TableSnapshot before = Snapshot(*form, clock);

    const double took =
        ElapsedMs([&] { QTest::keyClick(form->Edit1, Qt::Key_B, Qt::AltModifier); });
    if (c.text.size() > 1000)
        std::cout << "BET with " << c.text.size() << " characters in the field took " << took
                  << " ms\n";

    switch (c.outcome) {
    case Outcome::Reported: {
        ASSERT_EQ(boxes.Count(), 1) << "one box for one BET";
        const CaughtBox& box = boxes.Boxes()[0];
        ExpectConversionMessage(box.text, c);
        EXPECT_EQ(box.textFormat, Qt::PlainText);
        EXPECT_EQ(box.caption.toStdString(), kTableCaption);
        EXPECT_EQ(box.icon, QMessageBox::Critical);
        BackToTable();
        EXPECT_EQ(Differences(before, Snapshot(*form, clock)), "");
        break;
    }
    case Outcome::Ignored:
        EXPECT_EQ(boxes.Count(), 0) << boxes.Messages().join(" | ").toStdString();
        EXPECT_EQ(Differences(before, Snapshot(*form, clock)), "");
        break;
    case Outcome::Placed:
        EXPECT_EQ(boxes.Count(), 0) << boxes.Messages().join(" | ").toStdString();
        EXPECT_EQ(GameState.Bet, c.stake);
        EXPECT_EQ(GameState.Money, 600 - c.stake);
        EXPECT_EQ(form->Label8->text().toStdString(), std::to_string(c.stake));
        EXPECT_EQ(form->Label7->text().toStdString(), std::to_string(600 - c.stake));
        EXPECT_EQ(VisibleControls(*form), "Label8");
        EXPECT_TRUE(form->Timer4->Enabled());
        return;
    }

    // The table takes the next stake at once.
    boxes.Clear();
    Click(form->Button15);
    Click(form->Button6);
    Click(form->Button5);
    Click(form->Button5);
    Click(form->Button1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(GameState.Money, 500);
    EXPECT_EQ(VisibleControls(*form), "Label8");
}

INSTANTIATE_TEST_SUITE_P(Cases, StakeInput, testing::ValuesIn(StakeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The conversion reads no further than it must: a run of digits is refused as soon as the
// value no longer fits, so the text behind it is never looked at. The digits end right at
// a page that cannot be read; the text claims to go on for a megabyte.
TEST(StakeConversion, GivesUpOnALongNumberWithoutReadingItAll) {
    const long page = sysconf(_SC_PAGESIZE);
    void* pages = mmap(nullptr, std::size_t(2 * page), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, std::size_t(page), PROT_NONE), 0);
    const struct Cases {
        const char* start; // written just before the guard page
    } cases[] = {{"99999999999999999999999999999999"},
                 {"-99999999999999999999999999999999"},
                 {"$FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
                 {"    00000000000000000000000000004294967296"}};
    for (const Cases& c : cases) {
        SCOPED_TRACE(c.start);
        const std::size_t length = std::strlen(c.start);
        char* at = static_cast<char*>(pages) + page - length;
        std::memcpy(at, c.start, length);
        int value = 12345;
        EXPECT_FALSE(TryStrToInt(std::string_view(at, std::size_t(1) << 20), value));
        EXPECT_EQ(value, 12345) << "a refused text leaves the result alone";
    }
    munmap(pages, std::size_t(2 * page));
}

} // namespace
