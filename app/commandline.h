#pragma once
// The command line, read before anything of the toolkit starts, so that --help and
// --version answer without a display.
//
// The options are GNU's long --help and --version with the short forms Qt's own command-line
// parser gives them, -h and -v (as the KDE games do). The toolkit's own options (-platform,
// -display, -style, -session, ...) are left to the toolkit, which takes them out of the
// argument list when the application starts. Anything else is a usage error.
//
// What the command line prints is in the game's language (translation.h: the one chosen in
// the settings, else Japanese under a Japanese or C locale and English under any other), as
// the manual pages are. The program's own options are listed once, in
// kOptions: the help of both languages is made from it, and the tests hold the manual pages
// to it.

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

enum class CommandLineAction { Play, PrintHelp, PrintVersion, UsageError };

enum class MessageLanguage { English, Japanese };

struct CommandLineOption {
    std::string_view shortName; // "-h"
    std::string_view longName;  // "--help"
    CommandLineAction action;
    std::string_view english; // what the help says of it
    std::string_view japanese;
};

inline constexpr std::array<CommandLineOption, 2> kOptions = {{
    {"-h", "--help", CommandLineAction::PrintHelp, "display this help and exit",
     "このヘルプを表示して終了します"},
    {"-v", "--version", CommandLineAction::PrintVersion, "output version information and exit",
     "バージョン情報を表示して終了します"},
}};

// What was wrong with a command line that is not understood.
enum class UsageProblem { None, UnexpectedArgument, UnrecognizedOption, MissingValue };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Play;
    UsageProblem problem = UsageProblem::None;
    std::string argument; // the argument a usage error is about
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The game's language: the one chosen in the settings, else the display language
// (DisplayLanguage in translation.h).
MessageLanguage SystemMessageLanguage();

// The texts printed for --help and --version, and the one-line complaint of a usage error
// without the program name, each of the first two ending with a newline.
std::string UsageText(MessageLanguage language);
std::string VersionText(MessageLanguage language);
std::string UsageErrorText(const CommandLine& line, MessageLanguage language);

// The line printed, program name first, when there is no display to start on.
std::string NoDisplayText(MessageLanguage language);
// The line printed, program name first, when the display named cannot be reached (a server
// that has gone, a dead socket, a screen the server lacks) or its name is malformed.
std::string UnreachableDisplayText(MessageLanguage language);

// Answers the command line: prints the help or the version to out (exit code 0), or a
// usage error and the usage to err (exit code 2). Nothing when the game is to start. The
// answer is in the language asked for, else in SystemMessageLanguage (worked out only for an
// answer).
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err,
                                     std::optional<MessageLanguage> asked = std::nullopt);
