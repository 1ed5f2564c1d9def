// Fuzzes the strict integer conversion (StrToInt, TryStrToInt) against the reference parser
// of reference_int.h: whatever one accepts the other must accept with the same value, a
// refusal must carry the conversion message with the text whole and isolated, and every
// accepted value must survive the trip through IntToStr and back.

#include "rtl/rtl.h"
#include "tests/fuzz/reference_int.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using rtl::EConvertError;
using rtl::IntToStr;
using rtl::StrToInt;
using rtl::TryStrToInt;

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::string shown;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            shown.push_back(static_cast<char>(c));
        } else {
            static const char hex[] = "0123456789abcdef";
            shown += "\\x";
            shown.push_back(hex[c >> 4]);
            shown.push_back(hex[c & 15]);
        }
    }
    std::fprintf(stderr, "StrToInt fuzz: %s for \"%s\"\n", what, shown.c_str());
    std::abort();
}

// The bidirectional marks that isolate outside text, and the paragraph breaks that end an
// isolate, as they are written in UTF-8: U+2066 to U+2069, and U+000A, U+000D, U+001C to
// U+001E, U+0085, U+2029.
constexpr std::string_view kIsolateMarks[] = {"\xE2\x81\xA6", "\xE2\x81\xA7", "\xE2\x81\xA8",
                                              "\xE2\x81\xA9"};
constexpr std::string_view kFsi = kIsolateMarks[2];
constexpr std::string_view kPdi = kIsolateMarks[3];

std::size_t ParagraphBreakAt(std::string_view text, std::size_t i) {
    for (std::string_view b : {"\n", "\r", "\x1c", "\x1d", "\x1e", "\xC2\x85", "\xE2\x80\xA9"})
        if (text.substr(i, b.size()) == b)
            return b.size();
    return 0;
}

std::size_t IsolateMarkAt(std::string_view text, std::size_t i, std::size_t& mark) {
    for (mark = 0; mark < std::size(kIsolateMarks); ++mark)
        if (text.substr(i, 3) == kIsolateMarks[mark])
            return 3;
    return 0;
}

// The refusal quotes the whole text, zero bytes and all (what() ends at the first of them),
// isolated: every paragraph of it inside an isolate of its own that nothing in it ends
// early or leaves open, and nothing of it lost or moved, only isolate marks added.
void CheckMessage(const EConvertError& e, std::string_view text) {
    const std::string& message = e.Message();
    if (std::strcmp(e.what(), message.c_str()) != 0)
        Fail("what() is not the message", text);
    const std::string_view head = "'";
    const std::string_view tail = "' は整数ではありません";
    if (message.size() < head.size() + tail.size() || !message.starts_with(head) ||
        !message.ends_with(tail))
        Fail("StrToInt's message is not the conversion message", text);
    const std::string_view quoted =
        std::string_view(message).substr(head.size(), message.size() - head.size() - tail.size());

    int depth = 0;
    std::string kept;
    for (std::size_t i = 0; i < quoted.size();) {
        std::size_t mark = 0;
        if (const std::size_t length = IsolateMarkAt(quoted, i, mark)) {
            if (depth == 0 && mark != 2)
                Fail("the text is not inside an isolate of ours", text);
            depth += mark == 3 ? -1 : 1;
            i += length;
            continue;
        }
        if (const std::size_t length = ParagraphBreakAt(quoted, i)) {
            if (depth != 0)
                Fail("an isolate runs over a paragraph break", text);
            kept.append(quoted.substr(i, length));
            i += length;
            continue;
        }
        if (depth == 0)
            Fail("the text is not inside an isolate of ours", text);
        kept.push_back(quoted[i++]);
    }
    if (depth != 0)
        Fail("an isolate is left open", text);
    if (!quoted.starts_with(kFsi) || !quoted.ends_with(kPdi))
        Fail("the text does not begin and end its isolate", text);

    std::string original;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t mark = 0;
        if (const std::size_t length = IsolateMarkAt(text, i, mark)) {
            i += length;
            continue;
        }
        original.push_back(text[i++]);
    }
    if (kept != original)
        Fail("the message does not carry the text", text);
}

void CheckText(std::string_view text) {
    const std::optional<std::int64_t> expected = reference::StrToInt(text);

    int tried = 12345;
    const bool accepted = TryStrToInt(text, tried);
    if (accepted != expected.has_value())
        Fail(accepted ? "TryStrToInt accepts what the rules refuse"
                      : "TryStrToInt refuses what the rules accept",
             text);
    if (accepted && tried != *expected)
        Fail("TryStrToInt gives the wrong value", text);

    try {
        const int converted = StrToInt(text);
        if (!expected)
            Fail("StrToInt accepts what the rules refuse", text);
        if (converted != *expected)
            Fail("StrToInt gives the wrong value", text);
    } catch (const EConvertError& e) {
        if (expected)
            Fail("StrToInt refuses what the rules accept", text);
        CheckMessage(e, text);
    }

    if (accepted) {
        // The decimal text of the value converts back to the value.
        const std::string decimal = IntToStr(tried);
        int back = 0;
        if (!TryStrToInt(decimal, back) || back != tried)
            Fail("IntToStr of an accepted value does not convert back", text);
    }
}

// Every 32-bit value round-trips through its decimal and, when not negative, its
// hexadecimal text.
void CheckValue(std::int32_t value) {
    const std::string decimal = IntToStr(value);
    int back = 0;
    if (!TryStrToInt(decimal, back) || back != value)
        Fail("decimal text does not round-trip", decimal);
    if (value >= 0) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "$%X", static_cast<unsigned>(value));
        if (!TryStrToInt(hex, back) || back != value)
            Fail("hexadecimal text does not round-trip", hex);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckText(text);
    if (size >= 4) {
        std::int32_t value;
        std::memcpy(&value, data, sizeof value);
        CheckValue(value);
    }
    return 0;
}
