#pragma once
// The run-time routines the game relies on: failures as exceptions, the strict integer
// conversion, decimal text and the card generator. Plain C++, no Qt, so the game rules
// that use them stay testable alone.

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// The run-time routines have the short names the game's code calls them by (Format,
// Random): they live in a namespace of their own, and a file that uses them says which.
namespace rtl {

// Every failure of the program is one of these; its message (UTF-8) is what the
// top-level error box shows.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
    explicit Exception(const char* message) : Exception(std::string(message)) {}

    // The whole message. what() ends at the first zero character, and a message can carry
    // outside text with one in it (a stake pasted with a zero character).
    const std::string& Message() const noexcept { return *message_; }

private:
    std::shared_ptr<const std::string> message_;
};

// A text that is not an integer.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// The program's own texts in the language chosen (translation.h): the source text, the
// Japanese, until a translator is set. The translator takes a context and a source text and
// gives the text to show; the program's Qt layer sets it.
using MessageTranslator = std::string (*)(const char* context, const char* source);
void SetMessageTranslator(MessageTranslator translator);
std::string Translated(const char* context, const char* source);

// Puts arg in place of every "%s" of pattern.
std::string Format(std::string_view pattern, std::string_view arg);

// Outside text (what the player typed, a stored value) made ready to go into one of the
// program's messages: each paragraph of it is put between U+2068 FIRST STRONG ISOLATE and
// U+2069 POP DIRECTIONAL ISOLATE, so that however the message is shown, nothing in the text
// (a right-to-left override, an embedding or isolate it leaves open, right-to-left letters)
// can reorder the message's own words. The text itself is kept whole, with two additions
// that keep each isolate closed where it should be: a U+2069 of the text's own that has no
// isolate to end in the text is given a U+2068 at the start of its paragraph (else it
// would end ours early), and an isolate the text leaves open is closed before ours. Line
// and paragraph breaks (U+000A, U+000D, U+001C to U+001E, U+0085, U+2029) end every isolate,
// so they stay outside: the text "a\nb" goes in as FSI a PDI \n FSI b PDI. The empty text
// gives FSI PDI. Bytes that are not UTF-8 are kept as they are.
std::string IsolatedText(std::string_view outside);

// A piece of a message (the start or the end of one cut short) made whole as to isolates, so
// that an isolate cut off at either end still holds: in each paragraph, a U+2068 is put
// before it for every U+2069 whose isolate began before the piece, and a U+2069 after it for
// every isolate (U+2066, U+2067, U+2068) still open at its end.
std::string BalancedIsolates(std::string_view piece);

// Strict conversion: leading spaces are skipped, then either an optional "+" or "-" and
// decimal digits, or "$" and hexadecimal digits; nothing may follow, and the value must
// fit in 32 signed bits. Throws EConvertError "'%s' は整数ではありません" otherwise, the text
// in place of %s as IsolatedText gives it.
int StrToInt(std::string_view text);
// The same rules without the exception.
bool TryStrToInt(std::string_view text, int& value);

std::string IntToStr(std::int64_t value);

// The card generator: one 32-bit seed shared by the process.
extern std::uint32_t RandSeed;
// Advances the seed to seed * 134775813 + 1 (mod 2^32) and returns the upper 32 bits of
// seed * n, a number from 0 to n - 1.
int Random(int n);
// Seeds the generator from the UTC time of day in milliseconds since midnight.
void Randomize();

// Milliseconds since midnight UTC. A test clock swaps the source so that a deal is
// reproducible; an empty source restores the system clock.
using TimeOfDaySource = std::function<std::uint32_t()>;
void SetTimeOfDaySource(TimeOfDaySource source);
std::uint32_t UtcTimeOfDayMs();

} // namespace rtl
