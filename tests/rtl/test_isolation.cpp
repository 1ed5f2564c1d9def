// Outside text inside the program's messages: each paragraph of it between FSI and PDI, and
// nothing in it able to end that isolate early or leave one of its own open past it. The
// expected texts are written out mark by mark.

#include "rtl/rtl.h"

#include <gtest/gtest.h>
#include <string>

using rtl::BalancedIsolates;
using rtl::IsolatedText;

namespace {

using namespace std::string_literals;

// The marks, spelled out so that each expected text reads as what it holds.
const std::string kLri = "\u2066", kRli = "\u2067", kFsi = "\u2068", kPdi = "\u2069";
const std::string kRle = "\u202B", kPdf = "\u202C", kRlo = "\u202E";

// A text, and what the routine under test makes of it.
struct Isolation {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const Isolation& c, std::ostream* os) {
    *os << c.name;
}

class IsolatedTextCases : public ::testing::TestWithParam<Isolation> {};

TEST_P(IsolatedTextCases, EnclosesEachParagraphAndKeepsItsIsolatesInside) {
    EXPECT_EQ(IsolatedText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IsolatedTextCases,
    ::testing::Values(
        Isolation{"Plain", "x21", kFsi + "x21" + kPdi}, Isolation{"Empty", "", kFsi + kPdi},
        Isolation{"RightToLeftLetters", "אב12", kFsi + "אב12" + kPdi},
        // Our PDI ends every embedding and override begun inside the isolate.
        Isolation{"Override", kRlo + "x21", kFsi + kRlo + "x21" + kPdi},
        Isolation{"UnclosedEmbedding", kRle + "a", kFsi + kRle + "a" + kPdi},
        Isolation{"StrayPopOfEmbedding", kPdf + "a", kFsi + kPdf + "a" + kPdi},
        // An isolate the text begins and ends is its own business.
        Isolation{"ClosedIsolate", kRli + "a" + kPdi, kFsi + kRli + "a" + kPdi + kPdi},
        // One left open would take our PDI for its own, and our isolate would run on.
        Isolation{"OpenIsolate", kRli + "ab", kFsi + kRli + "ab" + kPdi + kPdi},
        Isolation{"OpenIsolates", kLri + kRli + kFsi + "a",
                  kFsi + kLri + kRli + kFsi + "a" + kPdi + kPdi + kPdi + kPdi},
        // A PDI of the text's own with no isolate before it would end ours there, and the
        // override after it would turn our words around.
        Isolation{"StrayPop", "a" + kPdi + kRlo + "b",
                  kFsi + kFsi + "a" + kPdi + kRlo + "b" + kPdi},
        Isolation{"StrayPops", kPdi + kPdi + "a", kFsi + kFsi + kFsi + kPdi + kPdi + "a" + kPdi},
        Isolation{"StrayPopThenOpenIsolate", kPdi + kRli, kFsi + kFsi + kPdi + kRli + kPdi + kPdi},
        Isolation{"PopAfterClosedIsolate", kRli + kPdi + kPdi,
                  kFsi + kFsi + kRli + kPdi + kPdi + kPdi},
        // Paragraph breaks end every isolate: each paragraph gets its own.
        Isolation{"LineFeed", "a\n" + kRlo + "b",
                  kFsi + "a" + kPdi + "\n" + kFsi + kRlo + "b" + kPdi},
        Isolation{"TrailingLineFeed", "50\n", kFsi + "50" + kPdi + "\n" + kFsi + kPdi},
        Isolation{"LeadingCarriageReturn", "\r50", kFsi + kPdi + "\r" + kFsi + "50" + kPdi},
        Isolation{"BreaksTogether", "a\r\n\nb", kFsi + "a" + kPdi + "\r\n\n" + kFsi + "b" + kPdi},
        Isolation{"InformationSeparators",
                  "a\x1c"
                  "b\x1d"
                  "c\x1e"
                  "d",
                  kFsi + "a" + kPdi + "\x1c" + kFsi + "b" + kPdi + "\x1d" + kFsi + "c" + kPdi +
                      "\x1e" + kFsi + "d" + kPdi},
        Isolation{"NextLine", "a\u0085b", kFsi + "a" + kPdi + "\u0085" + kFsi + "b" + kPdi},
        Isolation{"ParagraphSeparator", "a\u2029b",
                  kFsi + "a" + kPdi + "\u2029" + kFsi + "b" + kPdi},
        Isolation{"OpenIsolateBeforeABreak", kRli + "a\nb" + kPdi,
                  kFsi + kRli + "a" + kPdi + kPdi + "\n" + kFsi + kFsi + "b" + kPdi + kPdi},
        // The line separator and a tab break no paragraph.
        Isolation{"LineSeparator", "a\u2028b", kFsi + "a\u2028b" + kPdi},
        Isolation{"Tab", "5\t0", kFsi + "5\t0" + kPdi},
        Isolation{"ZeroCharacter",
                  "5\0"
                  "0"s,
                  kFsi +
                      "5\0"
                      "0"s +
                      kPdi},
        // Bytes that are no UTF-8 stay as they are, and a mark cut short is no mark: the
        // decoder of the box ends a broken sequence where our mark begins.
        Isolation{"CutShortPop", "\xE2\x81", kFsi + "\xE2\x81" + kPdi},
        Isolation{"CutShortIsolate", "a\xE2\x81", kFsi + "a\xE2\x81" + kPdi},
        Isolation{"LoneContinuationBytes", "\x81\xA9", kFsi + "\x81\xA9" + kPdi},
        Isolation{"InvalidBytes", "\xff\xfe", kFsi + "\xff\xfe" + kPdi}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Repeated(const std::string& mark, int times) {
    std::string marks;
    for (int i = 0; i < times; ++i)
        marks += mark;
    return marks;
}

TEST(IsolatedText, DeepNestingIsClosedInFull) {
    // Far past the 125 levels the bidirectional algorithm keeps: the marks still pair up
    // by count, so every isolate the text leaves open is closed and every stray PDI paired.
    EXPECT_EQ(IsolatedText(Repeated(kRli, 1000) + "x"),
              kFsi + Repeated(kRli, 1000) + "x" + Repeated(kPdi, 1000) + kPdi);
    EXPECT_EQ(IsolatedText(Repeated(kPdi, 1000) + "x"),
              kFsi + Repeated(kFsi, 1000) + Repeated(kPdi, 1000) + "x" + kPdi);
}

class BalancedIsolatesCases : public ::testing::TestWithParam<Isolation> {};

TEST_P(BalancedIsolatesCases, ClosesWhatTheCutLeftOpen) {
    EXPECT_EQ(BalancedIsolates(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, BalancedIsolatesCases,
    ::testing::Values(Isolation{"Whole", "'" + kFsi + "a" + kPdi + "' は",
                                "'" + kFsi + "a" + kPdi + "' は"},
                      Isolation{"NoMarks", "abc", "abc"}, Isolation{"Empty", "", ""},
                      // The start of a message cut in the middle of its outside text.
                      Isolation{"Start", "'" + kFsi + kRlo + "12", "'" + kFsi + kRlo + "12" + kPdi},
                      Isolation{"StartInsideAnIsolateOfTheText", "'" + kFsi + kRli + "12",
                                "'" + kFsi + kRli + "12" + kPdi + kPdi},
                      // Its end: the text's end, our PDI and the program's words after it.
                      Isolation{"End", "34" + kPdi + "' は", kFsi + "34" + kPdi + "' は"},
                      Isolation{"EndWithAnOverride", kRlo + "34" + kPdi + "' は",
                                kFsi + kRlo + "34" + kPdi + "' は"},
                      Isolation{"EndInsideAnIsolateOfTheText", "34" + kPdi + kPdi + "' は",
                                kFsi + kFsi + "34" + kPdi + kPdi + "' は"},
                      // Each paragraph is made whole by itself.
                      Isolation{"Paragraphs", "'" + kFsi + "a" + kPdi + "\n" + kFsi + "b",
                                "'" + kFsi + "a" + kPdi + "\n" + kFsi + "b" + kPdi},
                      Isolation{"EndAcrossABreak", "a" + kPdi + "\n" + kFsi + "b" + kPdi + "'",
                                kFsi + "a" + kPdi + "\n" + kFsi + "b" + kPdi + "'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
