// Outside text inside the program's messages: each paragraph of it between FSI and PDI, and
// nothing in it able to end that isolate early or leave one of its own open past it. The
// expected texts are written out mark by mark.

#include "platform/rtl.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace std::string_literals;

// The marks, spelled out so that each expected text reads as what it holds.
const std::string LRI = "\u2066", RLI = "\u2067", FSI = "\u2068", PDI = "\u2069";
const std::string RLE = "\u202B", PDF = "\u202C", RLO = "\u202E";

struct Case {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class IsolatedTextCases : public ::testing::TestWithParam<Case> {};

TEST_P(IsolatedTextCases, EnclosesEachParagraphAndKeepsItsIsolatesInside) {
    EXPECT_EQ(IsolatedText(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IsolatedTextCases,
    ::testing::Values(
        Case{"Plain", "x21", FSI + "x21" + PDI}, Case{"Empty", "", FSI + PDI},
        Case{"RightToLeftLetters", "אב12", FSI + "אב12" + PDI},
        // Our PDI ends every embedding and override begun inside the isolate.
        Case{"Override", RLO + "x21", FSI + RLO + "x21" + PDI},
        Case{"UnclosedEmbedding", RLE + "a", FSI + RLE + "a" + PDI},
        Case{"StrayPopOfEmbedding", PDF + "a", FSI + PDF + "a" + PDI},
        // An isolate the text begins and ends is its own business.
        Case{"ClosedIsolate", RLI + "a" + PDI, FSI + RLI + "a" + PDI + PDI},
        // One left open would take our PDI for its own, and our isolate would run on.
        Case{"OpenIsolate", RLI + "ab", FSI + RLI + "ab" + PDI + PDI},
        Case{"OpenIsolates", LRI + RLI + FSI + "a",
             FSI + LRI + RLI + FSI + "a" + PDI + PDI + PDI + PDI},
        // A PDI of the text's own with no isolate before it would end ours there, and the
        // override after it would turn our words around.
        Case{"StrayPop", "a" + PDI + RLO + "b", FSI + FSI + "a" + PDI + RLO + "b" + PDI},
        Case{"StrayPops", PDI + PDI + "a", FSI + FSI + FSI + PDI + PDI + "a" + PDI},
        Case{"StrayPopThenOpenIsolate", PDI + RLI, FSI + FSI + PDI + RLI + PDI + PDI},
        Case{"PopAfterClosedIsolate", RLI + PDI + PDI, FSI + FSI + RLI + PDI + PDI + PDI},
        // Paragraph breaks end every isolate: each paragraph gets its own.
        Case{"LineFeed", "a\n" + RLO + "b", FSI + "a" + PDI + "\n" + FSI + RLO + "b" + PDI},
        Case{"TrailingLineFeed", "50\n", FSI + "50" + PDI + "\n" + FSI + PDI},
        Case{"LeadingCarriageReturn", "\r50", FSI + PDI + "\r" + FSI + "50" + PDI},
        Case{"BreaksTogether", "a\r\n\nb", FSI + "a" + PDI + "\r\n\n" + FSI + "b" + PDI},
        Case{"InformationSeparators",
             "a\x1c"
             "b\x1d"
             "c\x1e"
             "d",
             FSI + "a" + PDI + "\x1c" + FSI + "b" + PDI + "\x1d" + FSI + "c" + PDI + "\x1e" + FSI +
                 "d" + PDI},
        Case{"NextLine", "a\u0085b", FSI + "a" + PDI + "\u0085" + FSI + "b" + PDI},
        Case{"ParagraphSeparator", "a\u2029b", FSI + "a" + PDI + "\u2029" + FSI + "b" + PDI},
        Case{"OpenIsolateBeforeABreak", RLI + "a\nb" + PDI,
             FSI + RLI + "a" + PDI + PDI + "\n" + FSI + FSI + "b" + PDI + PDI},
        // The line separator and a tab break no paragraph.
        Case{"LineSeparator", "a\u2028b", FSI + "a\u2028b" + PDI},
        Case{"Tab", "5\t0", FSI + "5\t0" + PDI},
        Case{"ZeroCharacter",
             "5\0"
             "0"s,
             FSI +
                 "5\0"
                 "0"s +
                 PDI},
        // Bytes that are no UTF-8 stay as they are, and a mark cut short is no mark: the
        // decoder of the box ends a broken sequence where our mark begins.
        Case{"CutShortPop", "\xE2\x81", FSI + "\xE2\x81" + PDI},
        Case{"CutShortIsolate", "a\xE2\x81", FSI + "a\xE2\x81" + PDI},
        Case{"LoneContinuationBytes", "\x81\xA9", FSI + "\x81\xA9" + PDI},
        Case{"InvalidBytes", "\xff\xfe", FSI + "\xff\xfe" + PDI}),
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
    EXPECT_EQ(IsolatedText(Repeated(RLI, 1000) + "x"),
              FSI + Repeated(RLI, 1000) + "x" + Repeated(PDI, 1000) + PDI);
    EXPECT_EQ(IsolatedText(Repeated(PDI, 1000) + "x"),
              FSI + Repeated(FSI, 1000) + Repeated(PDI, 1000) + "x" + PDI);
}

class BalancedIsolatesCases : public ::testing::TestWithParam<Case> {};

TEST_P(BalancedIsolatesCases, ClosesWhatTheCutLeftOpen) {
    EXPECT_EQ(BalancedIsolates(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, BalancedIsolatesCases,
    ::testing::Values(Case{"Whole", "'" + FSI + "a" + PDI + "' は", "'" + FSI + "a" + PDI + "' は"},
                      Case{"NoMarks", "abc", "abc"}, Case{"Empty", "", ""},
                      // The start of a message cut in the middle of its outside text.
                      Case{"Start", "'" + FSI + RLO + "12", "'" + FSI + RLO + "12" + PDI},
                      Case{"StartInsideAnIsolateOfTheText", "'" + FSI + RLI + "12",
                           "'" + FSI + RLI + "12" + PDI + PDI},
                      // Its end: the text's end, our PDI and the program's words after it.
                      Case{"End", "34" + PDI + "' は", FSI + "34" + PDI + "' は"},
                      Case{"EndWithAnOverride", RLO + "34" + PDI + "' は",
                           FSI + RLO + "34" + PDI + "' は"},
                      Case{"EndInsideAnIsolateOfTheText", "34" + PDI + PDI + "' は",
                           FSI + FSI + "34" + PDI + PDI + "' は"},
                      // Each paragraph is made whole by itself.
                      Case{"Paragraphs", "'" + FSI + "a" + PDI + "\n" + FSI + "b",
                           "'" + FSI + "a" + PDI + "\n" + FSI + "b" + PDI},
                      Case{"EndAcrossABreak", "a" + PDI + "\n" + FSI + "b" + PDI + "'",
                           FSI + "a" + PDI + "\n" + FSI + "b" + PDI + "'"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
