#include "app/commandline.h"

#include <array>
#include <string_view>

namespace {

constexpr std::string_view kProgram = "blackjack";

// The options QGuiApplication and QApplication take from the command line themselves.
constexpr std::array<std::string_view, 12> kToolkitOptionsWithValue = {
    "platform",        "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
    "display",         "geometry",           "style",         "stylesheet"};
constexpr std::array<std::string_view, 5> kToolkitFlags = {"reverse", "widgetcount", "nograb",
                                                           "dograb", "sync"};
// These also come as -name=value.
constexpr std::array<std::string_view, 3> kToolkitOptionsWithEquals = {"style", "stylesheet",
                                                                       "qmljsdebugger"};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, std::string_view name) {
    for (std::string_view known : names) {
        if (known == name)
            return true;
    }
    return false;
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    // As GNU's getopt does, the arguments are read in order and the first that decides wins:
    // "--help --bogus" prints the help, "--bogus --help" is a usage error.
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options || arg.size() < 2 || arg[0] != '-')
            return {CommandLineAction::UsageError,
                    "unexpected argument '" + std::string(arg) + "'"};
        if (arg == "--") {
            options = false;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return {CommandLineAction::PrintHelp, {}};
        if (arg == "--version" || arg == "-v")
            return {CommandLineAction::PrintVersion, {}};
        // The toolkit reads its options with one dash or two.
        const std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            if (Contains(kToolkitOptionsWithEquals, name.substr(0, equals)))
                continue;
        } else if (Contains(kToolkitFlags, name)) {
            continue;
        } else if (Contains(kToolkitOptionsWithValue, name)) {
            if (++i < argc)
                continue;
            return {CommandLineAction::UsageError,
                    "option '" + std::string(arg) + "' requires an argument"};
        }
        return {CommandLineAction::UsageError, "unrecognized option '" + std::string(arg) + "'"};
    }
    return {};
}

std::string UsageText() {
    return "Usage: blackjack [OPTION]...\n"
           "Play blackjack against the dealer at a green card table (Japanese user interface).\n"
           "\n"
           "  -h, --help     display this help and exit\n"
           "  -v, --version  output version information and exit\n"
           "\n"
           "The toolkit's own options, such as -platform, -display and -style, are accepted.\n"
           "The best record is kept in $XDG_CONFIG_HOME/BJ/record.ini\n"
           "(~/.config/BJ/record.ini when XDG_CONFIG_HOME is not set).\n";
}

std::string VersionText() {
    return std::string(kProgram) +
           " " BJ_VERSION "\n"
           "Copyright (C) 2026 The BLACK JACK developers\n"
           "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err) {
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandLineAction::Play:
        return std::nullopt;
    case CommandLineAction::PrintHelp:
        std::fputs(UsageText().c_str(), out);
        break;
    case CommandLineAction::PrintVersion:
        std::fputs(VersionText().c_str(), out);
        break;
    case CommandLineAction::UsageError:
        std::fprintf(err, "%s: %s\n", kProgram.data(), line.error.c_str());
        std::fputs(UsageText().c_str(), err);
        return 2;
    }
    // Output that could not be written (a closed pipe, a full disk) is a failure.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
