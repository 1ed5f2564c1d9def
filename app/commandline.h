#pragma once
// The command line, read before anything of the toolkit starts, so that --help and
// --version answer without a display.
//
// The options are GNU's long --help and --version with the short forms Qt's own command-line
// parser gives them, -h and -v (as the KDE games do). The toolkit's own options (-platform,
// -display, -style, -session, ...) are left to the toolkit, which takes them out of the
// argument list when the application starts. Anything else is a usage error.

#include <cstdio>
#include <optional>
#include <string>

enum class CommandLineAction { Play, PrintHelp, PrintVersion, UsageError };

struct CommandLine {
    CommandLineAction action = CommandLineAction::Play;
    std::string error; // the one-line complaint of a usage error, without the program name
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The texts printed for --help and --version, each ending with a newline.
std::string UsageText();
std::string VersionText();

// Answers the command line: prints the help or the version to out (exit code 0), or a
// usage error and the usage to err (exit code 2). Nothing when the game is to start.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err);
