// The strict integer conversion the stake field and the stored record go through.

#include "platform/rtl.h"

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

struct Case {
    std::string text;
    std::optional<int> value; // empty: refused
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    out << '"';
    for (unsigned char ch : c.text.substr(0, 40)) {
        if (ch < 0x20 || ch == 0x7f)
            out << "\\x" << std::hex << int(ch) << std::dec;
        else
            out << ch;
    }
    return out << (c.text.size() > 40 ? "...\"" : "\"");
}

class StrToIntCases : public ::testing::TestWithParam<Case> {};

TEST_P(StrToIntCases, ConvertsOrRefuses) {
    const Case& c = GetParam();
    int value = 12345;
    const bool converted = TryStrToInt(c.text, value);
    ASSERT_EQ(converted, c.value.has_value());
    if (c.value) {
        EXPECT_EQ(value, *c.value);
        EXPECT_EQ(StrToInt(c.text), *c.value);
    } else {
        EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, StrToIntCases,
    ::testing::Values(Case{"0", 0}, Case{"7", 7}, Case{"100", 100}, Case{"007", 7}, Case{"+7", 7},
                      Case{"-7", -7}, Case{"-0", 0}, Case{"+0", 0}, Case{" 42", 42},
                      Case{"     42", 42}, Case{"  -42", -42}, Case{"  +42", 42},
                      Case{"2147483647", INT_MAX}, Case{"+2147483647", INT_MAX},
                      Case{"-2147483647", -INT_MAX}, Case{"-2147483648", INT_MIN},
                      Case{"0000000000000000000000000002147483647", INT_MAX},
                      Case{"-000000000000000000000000002147483648", INT_MIN}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, StrToIntCases,
    ::testing::Values(Case{"$0", 0}, Case{"$1F", 31}, Case{"$1f", 31}, Case{"$ff", 255},
                      Case{"$FF", 255}, Case{"  $10", 16}, Case{"$7FFFFFFF", INT_MAX},
                      Case{"$00000000007fffffff", INT_MAX}, Case{"$80000000", std::nullopt},
                      Case{"$FFFFFFFF", std::nullopt}, Case{"$100000000", std::nullopt},
                      Case{"$", std::nullopt}, Case{"$g", std::nullopt}, Case{"$1g", std::nullopt},
                      Case{"-$5", std::nullopt}, Case{"+$5", std::nullopt},
                      Case{"$-5", std::nullopt}, Case{"$ 5", std::nullopt},
                      Case{"0x1F", std::nullopt}, Case{"1F", std::nullopt},
                      Case{"$$1", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Overflow, StrToIntCases,
    ::testing::Values(Case{"2147483648", std::nullopt}, Case{"+2147483648", std::nullopt},
                      Case{"-2147483649", std::nullopt}, Case{"4294967296", std::nullopt},
                      Case{"4294967295", std::nullopt}, Case{"-4294967296", std::nullopt},
                      Case{"21474836470", std::nullopt},
                      Case{"99999999999999999999999999", std::nullopt},
                      // 2^64 + 5 would come out as 5 if the digits wrapped around
                      Case{"18446744073709551621", std::nullopt}));

INSTANTIATE_TEST_SUITE_P(
    Malformed, StrToIntCases,
    ::testing::Values(
        Case{"", std::nullopt}, Case{" ", std::nullopt}, Case{"    ", std::nullopt},
        Case{"+", std::nullopt}, Case{"-", std::nullopt}, Case{" -", std::nullopt},
        Case{"12 ", std::nullopt}, Case{"1 2", std::nullopt}, Case{"- 5", std::nullopt},
        Case{"+-5", std::nullopt}, Case{"--5", std::nullopt}, Case{"5-", std::nullopt},
        Case{"1.0", std::nullopt}, Case{"1e3", std::nullopt}, Case{"12a", std::nullopt},
        Case{"a12", std::nullopt}, Case{"1,000", std::nullopt}, Case{"\t5", std::nullopt},
        Case{"5\t", std::nullopt}, Case{"\n5", std::nullopt}, Case{"5\n", std::nullopt},
        Case{"5\r\n", std::nullopt},
        Case{"\x01"s
             "5",
             std::nullopt},
        Case{"5\x7f", std::nullopt},
        Case{"1\0"s
             "2",
             std::nullopt},
        Case{"5\0"s, std::nullopt},
        Case{"\0"s
             "5",
             std::nullopt},
        // full-width digits, sign and blank as a Japanese input method types them
        Case{"１２３", std::nullopt}, Case{"－５", std::nullopt}, Case{"＋５", std::nullopt},
        Case{"　5", std::nullopt}, Case{"5　", std::nullopt},
        // other scripts' digits and a non-breaking space
        Case{"٣", std::nullopt},
        Case{"\xc2\xa0"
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
        StrToInt("");
        FAIL() << "the empty text was converted";
    } catch (const EConvertError& failure) {
        EXPECT_STREQ(failure.what(), "'\u2068\u2069' は整数ではありません");
    }
    try {
        StrToInt("\u202Ex21");
        FAIL() << "an override was converted";
    } catch (const EConvertError& failure) {
        EXPECT_STREQ(failure.what(), "'\u2068\u202Ex21\u2069' は整数ではありません");
    }
}

TEST(StrToInt, FailureIsAnException) {
    // The error box catches the program's Exception; a conversion failure must be one.
    EXPECT_THROW(StrToInt("x"), Exception);
}

// A stake pasted into the field can be of any length.
TEST(StrToInt, MegabyteOfDigits) {
    const std::string many(1 << 20, '9');
    int value = 0;
    EXPECT_FALSE(TryStrToInt(many, value));
    EXPECT_FALSE(TryStrToInt("-" + many, value));
    EXPECT_FALSE(TryStrToInt("$" + std::string(1 << 20, 'F'), value));
    EXPECT_FALSE(TryStrToInt("1" + std::string(1 << 20, '0'), value));

    // Leading zeros of any length do not count against the range.
    EXPECT_TRUE(TryStrToInt(std::string(1 << 20, '0') + "7", value));
    EXPECT_EQ(value, 7);

    // Digits followed by one letter: refused, and the message carries the text whole.
    const std::string text = std::string(1 << 20, '0') + "x";
    try {
        StrToInt(text);
        FAIL();
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'\u2068" + text + "\u2069' は整数ではありません");
    }
}

} // namespace
