#include "rtl/rtl.h"

#include <chrono>
#include <limits>

// Marks a source text for the translation tools (lupdate); the text itself, as Qt's macro of
// that name gives it.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace rtl {

namespace {

MessageTranslator messageTranslator = nullptr;

} // namespace

void SetMessageTranslator(MessageTranslator translator) {
    messageTranslator = translator;
}

std::string Translated(const char* context, const char* source) {
    return messageTranslator ? messageTranslator(context, source) : std::string(source);
}

std::string Format(std::string_view pattern, std::string_view arg) {
    std::string out;
    out.reserve(pattern.size() + arg.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            out.append(arg);
            ++i;
        } else {
            out.push_back(pattern[i]);
        }
    }
    return out;
}

namespace {

// The characters of the bidirectional algorithm that outside text can use to reach beyond
// itself, in UTF-8. Only these exact byte sequences decode to them; anything else that is
// not UTF-8 decodes to U+FFFD.
constexpr std::string_view kFirstStrongIsolate = "\xE2\x81\xA8";    // U+2068
constexpr std::string_view kPopDirectionalIsolate = "\xE2\x81\xA9"; // U+2069

enum class BidiMark {
    None,
    Isolate,   // U+2066 LRI, U+2067 RLI, U+2068 FSI
    Pop,       // U+2069 PDI
    Paragraph, // bidi class B: it ends every embedding and isolate
};

// What the character at text[at] is to the bidirectional algorithm, and how many bytes it
// takes (1 for a byte that starts no mark).
BidiMark MarkAt(std::string_view text, std::size_t at, std::size_t& length) {
    length = 1;
    const auto byte = [&](std::size_t i) {
        return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
    };
    switch (byte(0)) {
    case 0x0A:
    case 0x0D:
    case 0x1C:
    case 0x1D:
    case 0x1E:
        return BidiMark::Paragraph;
    case 0xC2:
        if (byte(1) == 0x85) {
            length = 2;
            return BidiMark::Paragraph;
        }
        return BidiMark::None;
    case 0xE2:
        if (byte(1) == 0x80 && byte(2) == 0xA9) {
            length = 3;
            return BidiMark::Paragraph;
        }
        if (byte(1) == 0x81 && byte(2) >= 0xA6 && byte(2) <= 0xA9) {
            length = 3;
            return byte(2) == 0xA9 ? BidiMark::Pop : BidiMark::Isolate;
        }
        return BidiMark::None;
    default:
        return BidiMark::None;
    }
}

// Appends one paragraph (no paragraph break in it), with an FSI before it for each of its
// PDIs that ends no isolate of its own and a PDI after it for each isolate left open.
void AppendBalanced(std::string& out, std::string_view paragraph) {
    std::size_t open = 0;
    std::size_t unmatched = 0;
    for (std::size_t i = 0, length = 1; i < paragraph.size(); i += length) {
        switch (MarkAt(paragraph, i, length)) {
        case BidiMark::Isolate:
            ++open;
            break;
        case BidiMark::Pop:
            if (open > 0)
                --open;
            else
                ++unmatched;
            break;
        default:
            break;
        }
    }
    for (std::size_t i = 0; i < unmatched; ++i)
        out.append(kFirstStrongIsolate);
    out.append(paragraph);
    for (std::size_t i = 0; i < open; ++i)
        out.append(kPopDirectionalIsolate);
}

// Calls paragraph(text) for each paragraph of text and separator(breaks) for each run of
// paragraph breaks between them, in order; the empty text is one empty paragraph.
template <typename Paragraph, typename Separator>
void ForEachParagraph(std::string_view text, Paragraph paragraph, Separator separator) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        if (MarkAt(text, i, length) != BidiMark::Paragraph) {
            i += length;
            continue;
        }
        paragraph(text.substr(start, i - start));
        const std::size_t breaks = i;
        while (i < text.size() && MarkAt(text, i, length) == BidiMark::Paragraph)
            i += length;
        separator(text.substr(breaks, i - breaks));
        start = i;
    }
    paragraph(text.substr(start));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool TryStrToInt(std::string_view text, int& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;

    // The magnitude is kept in 64 bits and checked after every digit, so a text of any
    // length is refused as soon as it can no longer fit.
    constexpr std::int64_t kMax = std::numeric_limits<int>::max();
    std::int64_t magnitude = 0;
    bool negative = false;
    std::size_t digits = 0;

    if (text[i] == '$') {
        for (++i; i < text.size(); ++i, ++digits) {
            const int d = HexDigit(text[i]);
            if (d < 0)
                return false;
            magnitude = magnitude * 16 + d;
            if (magnitude > kMax)
                return false;
        }
    } else {
        if (text[i] == '+' || text[i] == '-') {
            negative = text[i] == '-';
            ++i;
        }
        const std::int64_t limit = negative ? kMax + 1 : kMax;
        for (; i < text.size(); ++i, ++digits) {
            const char c = text[i];
            if (c < '0' || c > '9')
                return false;
            magnitude = magnitude * 10 + (c - '0');
            if (magnitude > limit)
                return false;
        }
    }
    if (digits == 0)
        return false;
    value = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

std::string IsolatedText(std::string_view outside) {
    std::string out;
    out.reserve(outside.size() + 2 * (kFirstStrongIsolate.size() + kPopDirectionalIsolate.size()));
    ForEachParagraph(
        outside,
        [&out](std::string_view paragraph) {
            out.append(kFirstStrongIsolate);
            AppendBalanced(out, paragraph);
            out.append(kPopDirectionalIsolate);
        },
        [&out](std::string_view breaks) { out.append(breaks); });
    return out;
}

std::string BalancedIsolates(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    ForEachParagraph(
        piece, [&out](std::string_view paragraph) { AppendBalanced(out, paragraph); },
        [&out](std::string_view breaks) { out.append(breaks); });
    return out;
}

int StrToInt(std::string_view text) {
    int value = 0;
    if (!TryStrToInt(text, value))
        throw EConvertError(
            Format(Translated("rtl", QT_TRANSLATE_NOOP("rtl", "'%s' は整数ではありません")),
                   IsolatedText(text)));
    return value;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

std::uint32_t RandSeed = 0;

int Random(int n) {
    RandSeed = RandSeed * 134775813u + 1u;
    const std::uint64_t product =
        static_cast<std::uint64_t>(RandSeed) * static_cast<std::uint32_t>(n);
    return static_cast<int>(product >> 32);
}

void Randomize() {
    RandSeed = UtcTimeOfDayMs();
}

namespace {

TimeOfDaySource& CurrentTimeOfDaySource() {
    static TimeOfDaySource source;
    return source;
}

std::uint32_t SystemTimeOfDayMs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto sinceMidnight = now - floor<days>(now);
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(sinceMidnight).count());
}

} // namespace

void SetTimeOfDaySource(TimeOfDaySource source) {
    CurrentTimeOfDaySource() = std::move(source);
}

std::uint32_t UtcTimeOfDayMs() {
    const auto& source = CurrentTimeOfDaySource();
    return source ? source() : SystemTimeOfDayMs();
}

} // namespace rtl
