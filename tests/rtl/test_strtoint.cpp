// The strict integer conversion the stake field and the stored record go through.

#include "rtl/rtl.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using rtl::EConvertError;
using rtl::Exception;
using rtl::StrToInt;
using rtl::TryStrToInt;

namespace {

using namespace std::string_literals;

// A text and the number it converts to.
struct Conversion {
    // A std::string, so that a case can hold a zero character and text after it.
    std::string text;
    std::optional<int> value; // empty: refused
};

// GoogleTest finds this by the parameter's type and prints a failing case with it. Control
// characters come out as hex escapes, so a tab shows as \x9, and a long text is cut to its first
// 40 bytes.
std::ostream& operator<<(std::ostream& out, const Conversion& c) {
    out << '"';
    // Unsigned, because a signed char would make the bytes of UTF-8 text negative, and the test
    // against 0x20 would then take them for control characters.
    for (unsigned char ch : c.text.substr(0, 40)) {
        if (ch < 0x20 || ch == 0x7f)
            out << "\\x" << std::hex << int(ch) << std::dec;
        else
            out << ch;
    }
    return out << (c.text.size() > 40 ? "...\"" : "\"");
}

// The fixture holds no state; the four suites below feed it their texts, so each text goes through
// the same checks.
class StrToIntCases : public ::testing::TestWithParam<Conversion> {};

// Puts each text through both entry points, which must agree: where TryStrToInt returns false,
// StrToInt must throw, and where it returns true, both must give the same number.
TEST_P(StrToIntCases, ConvertsOrRefuses) {
    const Conversion& c = GetParam();
    // No case converts to 12345, so a conversion that reports success without storing its result
    // fails the comparison below.
    int value = 12345;
    const bool converted = TryStrToInt(c.text, value);
    // ASSERT leaves the test on a mismatch, so the branches below run only when the outcome is the
    // expected one.
    ASSERT_EQ(converted, c.value.has_value());
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
}

// Blanks may lead, then at most one sign, then digits with any number of leading zeros. The limit
// depends on the sign: 2147483648 fits only with a minus before it.
INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntCases,
    ::testing::Values(Conversion{"0", 0}, Conversion{"7", 7}, Conversion{"100", 100},
                      Conversion{"007", 7}, Conversion{"+7", 7}, Conversion{"-7", -7},
                      Conversion{"-0", 0}, Conversion{"+0", 0}, Conversion{" 42", 42},
                      Conversion{"     42", 42}, Conversion{"  -42", -42}, Conversion{"  +42", 42},
                      Conversion{"2147483647", INT_MAX}, Conversion{"+2147483647", INT_MAX},
                      Conversion{"-2147483647", -INT_MAX}, Conversion{"-2147483648", INT_MIN},
                      Conversion{"0000000000000000000000000002147483647", INT_MAX},
                      Conversion{"-000000000000000000000000002147483648", INT_MIN}));

// The dollar sign may follow blanks but takes no sign before or after it. Values stop at
// $7FFFFFFF: $FFFFFFFF is refused, not read as the bit pattern of -1.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntCases,
    ::testing::Values(Conversion{"$0", 0}, Conversion{"$1F", 31}, Conversion{"$1f", 31},
                      Conversion{"$ff", 255}, Conversion{"$FF", 255}, Conversion{"  $10", 16},
                      Conversion{"$7FFFFFFF", INT_MAX}, Conversion{"$00000000007fffffff", INT_MAX},
                      Conversion{"$80000000", std::nullopt}, Conversion{"$FFFFFFFF", std::nullopt},
                      Conversion{"$100000000", std::nullopt}, Conversion{"$", std::nullopt},
                      Conversion{"$g", std::nullopt}, Conversion{"$1g", std::nullopt},
                      Conversion{"-$5", std::nullopt}, Conversion{"+$5", std::nullopt},
                      Conversion{"$-5", std::nullopt}, Conversion{"$ 5", std::nullopt},
                      Conversion{"0x1F", std::nullopt}, Conversion{"1F", std::nullopt},
                      Conversion{"$$1", std::nullopt}));

// Several of these would look valid if cut to 32 bits: 4294967296 would become 0 and 4294967295
// would become -1. 21474836470 is INT_MAX with one more digit, so the range has to hold after
// every digit, not just for the first ten.
INSTANTIATE_TEST_SUITE_P(
    Overflow, StrToIntCases,
    ::testing::Values(
        Conversion{"2147483648", std::nullopt}, Conversion{"+2147483648", std::nullopt},
        Conversion{"-2147483649", std::nullopt}, Conversion{"4294967296", std::nullopt},
        Conversion{"4294967295", std::nullopt}, Conversion{"-4294967296", std::nullopt},
        Conversion{"21474836470", std::nullopt},
        Conversion{"99999999999999999999999999", std::nullopt},
        // 2^64 + 5 would come out as 5 if the digits wrapped around
        Conversion{"18446744073709551621", std::nullopt}));

// Only plain blanks in front are skipped; a blank behind, or a tab or line break at either end,
// refuses the text. The s suffix keeps the zero character: without it "5\0" would end at the 5 and
// convert. Literals are split after an escape because "\x015" would read the 5 as part of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Malformed, StrToIntCases,
    ::testing::Values(Conversion{"", std::nullopt}, Conversion{" ", std::nullopt},
                      Conversion{"    ", std::nullopt}, Conversion{"+", std::nullopt},
                      Conversion{"-", std::nullopt}, Conversion{" -", std::nullopt},
                      Conversion{"12 ", std::nullopt}, Conversion{"1 2", std::nullopt},
                      Conversion{"- 5", std::nullopt}, Conversion{"+-5", std::nullopt},
                      Conversion{"--5", std::nullopt}, Conversion{"5-", std::nullopt},
                      Conversion{"1.0", std::nullopt}, Conversion{"1e3", std::nullopt},
                      Conversion{"12a", std::nullopt}, Conversion{"a12", std::nullopt},
                      Conversion{"1,000", std::nullopt}, Conversion{"\t5", std::nullopt},
                      Conversion{"5\t", std::nullopt}, Conversion{"\n5", std::nullopt},
                      Conversion{"5\n", std::nullopt}, Conversion{"5\r\n", std::nullopt},
                      Conversion{"\x01"s
                                 "5",
                                 std::nullopt},
                      Conversion{"5\x7f", std::nullopt},
                      Conversion{"1\0"s
                                 "2",
                                 std::nullopt},
                      Conversion{"5\0"s, std::nullopt},
                      Conversion{"\0"s
                                 "5",
                                 std::nullopt},
                      // full-width digits, sign and blank as a Japanese input method types them
                      Conversion{"１２３", std::nullopt}, Conversion{"－５", std::nullopt},
                      Conversion{"＋５", std::nullopt}, Conversion{"　5", std::nullopt},
                      Conversion{"5　", std::nullopt},
                      // other scripts' digits and a non-breaking space
                      Conversion{"٣", std::nullopt},
                      Conversion{"\xc2\xa0"
                                 "5",
                                 std::nullopt}));

// The text goes into the message between FSI and PDI (IsolatedText), so that it cannot
// reorder the message's own words.
TEST(StrToInt, RefusalNamesTheText) {
    try {
        StrToInt("12a");
        FAIL() << "12a was converted";
    } catch (const EConvertError& failure) {
        EXPECT_STREQ(failure.what(), "'\u206812a\u2069' は整数ではありません");
    }
    try {
        // Even an empty text keeps its pair of marks between the quotes.
        StrToInt("");
        FAIL() << "the empty text was converted";
    } catch (const EConvertError& failure) {
        EXPECT_STREQ(failure.what(), "'\u2068\u2069' は整数ではありません");
    }
    try {
        // The override is left open in the text and the message adds no mark to close it; the
        // closing PDI ends it.
        StrToInt("\u202Ex21");
        FAIL() << "an override was converted";
    } catch (const EConvertError& failure) {
        EXPECT_STREQ(failure.what(), "'\u2068\u202Ex21\u2069' は整数ではありません");
    }
}

// EXPECT_THROW catches by reference to the type it is given, so this passes for a class derived
// from Exception as well.
TEST(StrToInt, FailureIsAnException) {
    // The error box catches the program's Exception; a conversion failure must be one.
    EXPECT_THROW(StrToInt("x"), Exception);
}

// A stake pasted into the field can be of any length.
TEST(StrToInt, MegabyteOfDigits) {
    // 1 << 20 is 1048576 digits, far more than any integer type could gather before a range check.
    const std::string many(1 << 20, '9');
    int value = 0;
    EXPECT_FALSE(TryStrToInt(many, value));
    EXPECT_FALSE(TryStrToInt("-" + many, value));
    EXPECT_FALSE(TryStrToInt("$" + std::string(1 << 20, 'F'), value));
    // 10^1048576 is a multiple of 2^32, so digits that wrapped around would end at 0 and pass for
    // a valid number.
    EXPECT_FALSE(TryStrToInt("1" + std::string(1 << 20, '0'), value));

    // Leading zeros of any length do not count against the range.
    EXPECT_TRUE(TryStrToInt(std::string(1 << 20, '0') + "7", value));
    EXPECT_EQ(value, 7);

    // Digits followed by one letter: refused, and the message carries the text whole.
    const std::string text = std::string(1 << 20, '0') + "x";
    // The zeros keep the value in range, so it is the final x alone that causes the refusal, after
    // the whole text before it has been read.
    try {
        StrToInt(text);
        FAIL();
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'\u2068" + text + "\u2069' は整数ではありません");
    }
}

} // namespace
