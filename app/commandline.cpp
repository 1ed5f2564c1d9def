#include "app/commandline.h"

#include "record/settings.h"

#include <algorithm>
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
            return {CommandLineAction::UsageError, UsageProblem::UnexpectedArgument,
                    std::string(arg)};
        if (arg == "--") {
            options = false;
            continue;
        }
        for (const CommandLineOption& option : kOptions) {
            if (arg == option.longName || arg == option.shortName)
                return {option.action, UsageProblem::None, {}};
        }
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
            return {CommandLineAction::UsageError, UsageProblem::MissingValue, std::string(arg)};
        }
        return {CommandLineAction::UsageError, UsageProblem::UnrecognizedOption, std::string(arg)};
    }
    return {};
}

MessageLanguage SystemMessageLanguage() {
    // The language the game's windows would show: the one chosen in the settings, else the
    // display language.
    return ChosenLanguage(ReadSettings().settings.language) == ProgramLanguage::Japanese
               ? MessageLanguage::Japanese
               : MessageLanguage::English;
}

std::string UsageText(MessageLanguage language) {
    const bool japanese = language == MessageLanguage::Japanese;
    std::string text = japanese ? "使い方: blackjack [オプション]...\n"
                                  "緑のカードテーブルでディーラーと勝負するブラックジャックです。\n"
                                : "Usage: blackjack [OPTION]...\n"
                                  "Play blackjack against the dealer at a green card table.\n";
    text += '\n';
    // The descriptions start in one column, two spaces after the longest pair of names.
    std::size_t namesWidth = 0;
    for (const CommandLineOption& option : kOptions)
        namesWidth = std::max(namesWidth, option.shortName.size() + 2 + option.longName.size());
    for (const CommandLineOption& option : kOptions) {
        std::string names = std::string(option.shortName) + ", " + std::string(option.longName);
        names.resize(namesWidth, ' ');
        text +=
            "  " + names + "  " + std::string(japanese ? option.japanese : option.english) + '\n';
    }
    text += '\n';
    text +=
        japanese
            ? "-platform や -display などの Qt のオプションも使えます。-style も受け付けますが、\n"
              "見た目はいつもこのゲーム独自のものです。\n"
              "最高記録は $XDG_CONFIG_HOME/BJ/record.ini に保存されます\n"
              "(XDG_CONFIG_HOME が設定されていなければ ~/.config/BJ/record.ini)。\n"
            : "The toolkit's own options, such as -platform and -display, are accepted;\n"
              "so is -style, but the game always keeps its own look.\n"
              "The best record is kept in $XDG_CONFIG_HOME/BJ/record.ini\n"
              "(~/.config/BJ/record.ini when XDG_CONFIG_HOME is not set).\n";
    return text;
}

std::string VersionText(MessageLanguage language) {
    std::string text = std::string(kProgram) + " " BJ_VERSION "\n"
                                               "Copyright (C) 2026 The BLACK JACK developers\n";
    text +=
        language == MessageLanguage::Japanese
            ? "ライセンス GPLv3+: GNU GPL バージョン 3 以降 <https://gnu.org/licenses/gpl.html>\n"
              "これはフリーソフトウェアです。自由に変更、再配布できます。\n"
              "法律で認められる範囲で、一切の保証はありません。\n"
            : "License GPLv3+: GNU GPL version 3 or later "
              "<https://gnu.org/licenses/gpl.html>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}

std::string UsageErrorText(const CommandLine& line, MessageLanguage language) {
    const bool japanese = language == MessageLanguage::Japanese;
    const std::string quoted = "'" + line.argument + "'";
    switch (line.problem) {
    case UsageProblem::None:
        break;
    case UsageProblem::UnexpectedArgument:
        return japanese ? "予期しない引数 " + quoted + " です" : "unexpected argument " + quoted;
    case UsageProblem::UnrecognizedOption:
        return japanese ? "オプション " + quoted + " を認識できません"
                        : "unrecognized option " + quoted;
    case UsageProblem::MissingValue:
        return japanese ? "オプション " + quoted + " には引数が必要です"
                        : "option " + quoted + " requires an argument";
    }
    return {};
}

std::string NoDisplayText(MessageLanguage language) {
    return std::string(kProgram) +
           (language == MessageLanguage::Japanese
                ? ": 起動できません: グラフィカルなディスプレイが必要ですが、DISPLAY も "
                  "WAYLAND_DISPLAY も設定されていません\n"
                : ": cannot start: it needs a graphical display, and neither DISPLAY nor "
                  "WAYLAND_DISPLAY is set\n");
}

std::string UnreachableDisplayText(MessageLanguage language) {
    return std::string(kProgram) +
           (language == MessageLanguage::Japanese
                ? ": 起動できません: DISPLAY または WAYLAND_DISPLAY の示すグラフィカルな"
                  "ディスプレイに接続できません\n"
                : ": cannot start: the graphical display that DISPLAY or WAYLAND_DISPLAY "
                  "names cannot be reached\n");
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out,
                                     std::FILE* err, std::optional<MessageLanguage> asked) {
    const CommandLine line = ParseCommandLine(argc, argv);
    if (line.action == CommandLineAction::Play)
        return std::nullopt;
    const MessageLanguage language = asked ? *asked : SystemMessageLanguage();
    switch (line.action) {
    case CommandLineAction::Play:
        return std::nullopt;
    case CommandLineAction::PrintHelp:
        std::fputs(UsageText(language).c_str(), out);
        break;
    case CommandLineAction::PrintVersion:
        std::fputs(VersionText(language).c_str(), out);
        break;
    case CommandLineAction::UsageError:
        std::fprintf(err, "%s: %s\n", kProgram.data(), UsageErrorText(line, language).c_str());
        std::fputs(UsageText(language).c_str(), err);
        return 2;
    }
    // Output that could not be written (a closed pipe, a full disk) is a failure.
    return std::fflush(out) == 0 && !std::ferror(out) ? 0 : 1;
}
