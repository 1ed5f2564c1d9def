// The command line: --help and --version answer without a window, anything unknown is a
// usage error, and the toolkit's own options pass to the toolkit. What it prints follows the
// locale, and its options are the ones the manual pages list.

#include "app/commandline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

struct LineCase {
    std::vector<const char*> args; // after the program name
    CommandLineAction action;
    const char* error;
};

TEST(CommandLine, EachArgumentListIsReadAsGnuToolsReadIt) {
    const LineCase cases[] = {
        {{}, CommandLineAction::Play, ""},
        {{"--help"}, CommandLineAction::PrintHelp, ""},
        {{"-h"}, CommandLineAction::PrintHelp, ""},
        {{"--version"}, CommandLineAction::PrintVersion, ""},
        {{"-v"}, CommandLineAction::PrintVersion, ""},
        // The first argument that decides wins.
        {{"--version", "--help"}, CommandLineAction::PrintVersion, ""},
        {{"--help", "--bogus"}, CommandLineAction::PrintHelp, ""},
        {{"--bogus", "--help"}, CommandLineAction::UsageError, "unrecognized option '--bogus'"},
        {{"-x"}, CommandLineAction::UsageError, "unrecognized option '-x'"},
        {{"--versio"}, CommandLineAction::UsageError, "unrecognized option '--versio'"},
        {{"-V"}, CommandLineAction::UsageError, "unrecognized option '-V'"},
        {{"cards.txt"}, CommandLineAction::UsageError, "unexpected argument 'cards.txt'"},
        {{"-"}, CommandLineAction::UsageError, "unexpected argument '-'"},
        {{"--", "--help"}, CommandLineAction::UsageError, "unexpected argument '--help'"},
        {{"--"}, CommandLineAction::Play, ""},
        // The toolkit's options, with one dash or two, and their values.
        {{"-platform", "offscreen"}, CommandLineAction::Play, ""},
        {{"--display", ":1", "-reverse", "-style=Fusion"}, CommandLineAction::Play, ""},
        {{"-session", "1234", "--help"}, CommandLineAction::PrintHelp, ""},
        {{"-style"}, CommandLineAction::UsageError, "option '-style' requires an argument"},
        {{"-platform=offscreen"},
         CommandLineAction::UsageError,
         "unrecognized option '-platform=offscreen'"},
    };
    for (const LineCase& c : cases) {
        std::vector<const char*> argv{"blackjack"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string shown;
        for (const char* arg : c.args)
            shown += std::string(" ") + arg;
        SCOPED_TRACE("blackjack" + shown);
        const CommandLine line = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(UsageErrorText(line, MessageLanguage::English), c.error);
    }
}

struct ProgramCase {
    std::vector<const char*> locale; // NAME=value of the locale's variables
    QStringList args;
    int code;
    const char* outStart; // what standard output starts with, or nullptr for nothing
    const char* errStart; // likewise for standard error
};

// The real program with no display at all: nothing of the toolkit may start. The display
// language decides, as for the game's windows: LANGUAGE over LC_ALL over LC_MESSAGES over
// LANG; Japanese for Japanese and for the C locale, English for any other.
TEST(CommandLine, TheProgramAnswersWithoutADisplayInTheLocalesLanguage) {
    const std::vector<const char*> english = {"LC_ALL=en_US.UTF-8"};
    const std::vector<const char*> japanese = {"LANG=ja_JP.UTF-8"};
    const ProgramCase cases[] = {
        {english, {"--version"}, 0, "blackjack " BJ_VERSION "\nCopyright (C) ", nullptr},
        {english, {"-v"}, 0, "blackjack " BJ_VERSION "\n", nullptr},
        {english, {"--help"}, 0, "Usage: blackjack [OPTION]...\n", nullptr},
        {english, {"-h"}, 0, "Usage: blackjack [OPTION]...\n", nullptr},
        {english,
         {"--bogus"},
         2,
         nullptr,
         "blackjack: unrecognized option '--bogus'\nUsage: blackjack [OPTION]...\n"},
        {english, {"extra"}, 2, nullptr, "blackjack: unexpected argument 'extra'\nUsage: "},
        {english, {}, 1, nullptr, "blackjack: cannot start: it needs a graphical display"},
        {japanese,
         {"--version"},
         0,
         "blackjack " BJ_VERSION "\nCopyright (C) 2026 The BLACK JACK developers\nライセンス ",
         nullptr},
        {japanese, {"--help"}, 0, "使い方: blackjack [オプション]...\n", nullptr},
        {japanese,
         {"--bogus"},
         2,
         nullptr,
         "blackjack: オプション '--bogus' を認識できません\n使い方: blackjack [オプション]...\n"},
        {japanese, {"-style"}, 2, nullptr, "blackjack: オプション '-style' には引数が必要です\n"},
        {japanese, {"extra"}, 2, nullptr, "blackjack: 予期しない引数 'extra' です\n使い方: "},
        {japanese, {}, 1, nullptr, "blackjack: 起動できません: "},
        // Which variable wins.
        {{"LANG=C", "LC_MESSAGES=ja_JP.UTF-8"}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANG=en_US.UTF-8", "LC_ALL=ja_JP.UTF-8"}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANG=en_US.UTF-8", "LC_MESSAGES=C"}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANG=ja_JP.UTF-8", "LC_ALL=en_US.UTF-8"}, {"-h"}, 0, "Usage: ", nullptr},
        {{"LANGUAGE=de:ja", "LANG=ja_JP.UTF-8"}, {"-h"}, 0, "Usage: ", nullptr},
        {{"LANGUAGE=ja", "LC_ALL=en_US.UTF-8"}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANGUAGE=", "LANG=ja_JP.UTF-8"}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANG=de_DE.UTF-8"}, {"-h"}, 0, "Usage: ", nullptr},
        {{"LANG=fr_FR.UTF-8"}, {"-h"}, 0, "Usage: ", nullptr},
        {{"LANG=POSIX"}, {"-h"}, 0, "使い方: ", nullptr},
        {{}, {"-h"}, 0, "使い方: ", nullptr},
        {{"LANG=xx_YY.UTF-8"}, {"-h"}, 0, "Usage: ", nullptr},
        {{"LANG=@@@broken"}, {"-h"}, 0, "Usage: ", nullptr},
    };
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_ALL",
                             "LC_MESSAGES", "LANGUAGE"})
        base.remove(QString::fromLatin1(name));
    for (const ProgramCase& c : cases) {
        QProcessEnvironment env = base;
        QString shown;
        for (const char* variable : c.locale) {
            const QString pair = QString::fromUtf8(variable);
            env.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
            shown += pair + QLatin1Char(' ');
        }
        SCOPED_TRACE((shown + c.args.join(' ')).toStdString());
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(BJ_PROGRAM), c.args);
        ASSERT_TRUE(game.waitForFinished(30'000));
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(game.exitCode(), c.code);
        const std::string out = game.readAllStandardOutput().toStdString();
        const std::string err = game.readAllStandardError().toStdString();
        if (c.outStart)
            EXPECT_TRUE(out.starts_with(c.outStart)) << out;
        else
            EXPECT_EQ(out, "");
        if (c.errStart)
            EXPECT_TRUE(err.starts_with(c.errStart)) << err;
        else
            EXPECT_EQ(err, "");
    }
}

// Each option's line in the help of either language: its names, then its description in
// the column all descriptions share.
TEST(CommandLine, TheHelpOfEitherLanguageListsEveryOptionInOneColumn) {
    for (const MessageLanguage language : {MessageLanguage::English, MessageLanguage::Japanese}) {
        SCOPED_TRACE(language == MessageLanguage::English ? "English" : "Japanese");
        const std::string help = UsageText(language);
        std::size_t column = std::string::npos;
        for (const CommandLineOption& option : kOptions) {
            const std::string names =
                "\n  " + std::string(option.shortName) + ", " + std::string(option.longName);
            const std::size_t at = help.find(names);
            ASSERT_NE(at, std::string::npos) << help;
            const std::string_view description =
                language == MessageLanguage::English ? option.english : option.japanese;
            const std::size_t start = help.find_first_not_of(' ', at + names.size());
            EXPECT_EQ(help.compare(start, description.size(), description), 0) << help;
            EXPECT_EQ(help.at(start + description.size()), '\n');
            if (column == std::string::npos)
                column = start - at;
            EXPECT_EQ(start - at, column) << help;
        }
    }
}

// The options a manual page lists as the program's own: those of its synopsis and the tags
// of its options section (the toolkit's options are named in running text there).
std::set<std::string> ManualOptions(const std::string& fileName) {
    std::ifstream file(std::string(BJ_MANUAL_DIR) + "/" + fileName);
    EXPECT_TRUE(file.is_open()) << fileName;
    const std::regex name(R"(\\-(\\-)?[A-Za-z][A-Za-z-]*)");
    std::set<std::string> found;
    std::string section;
    std::string line;
    bool tag = false;
    while (std::getline(file, line)) {
        if (line.starts_with(".SH ")) {
            section = line.substr(4);
            continue;
        }
        const bool synopsis = section == "SYNOPSIS" || section == "書式";
        const bool options = section == "OPTIONS" || section == "オプション";
        if ((synopsis && !line.starts_with(".\\\"")) || (options && tag)) {
            for (auto it = std::sregex_iterator(line.begin(), line.end(), name);
                 it != std::sregex_iterator(); ++it) {
                std::string option = it->str();
                std::erase(option, '\\');
                found.insert(option);
            }
        }
        tag = line == ".TP";
    }
    return found;
}

TEST(CommandLine, BothManualPagesListTheProgramsOptionsAndNoOthers) {
    std::set<std::string> options;
    for (const CommandLineOption& option : kOptions) {
        options.insert(std::string(option.shortName));
        options.insert(std::string(option.longName));
    }
    for (const char* page : {"blackjack.6", "blackjack.ja.6"}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(ManualOptions(page), options);
    }
}

// Output that cannot be written is a failure, not a silent success.
TEST(CommandLine, AVersionThatCannotBeWrittenFails) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const char* argv[] = {"blackjack", "--version"};
    EXPECT_EQ(AnswerCommandLine(2, argv, full, stderr, MessageLanguage::English), 1);
    std::fclose(full);
}

} // namespace
