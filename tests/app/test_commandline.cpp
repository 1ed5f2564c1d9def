// The command line: --help and --version answer without a window, anything unknown is a
// usage error, and the toolkit's own options pass to the toolkit.

#include "app/commandline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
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
        EXPECT_EQ(line.error, c.error);
    }
}

struct ProgramCase {
    QStringList args;
    int code;
    const char* outStart; // what standard output starts with, or nullptr for nothing
    const char* errStart; // likewise for standard error
};

// The real program with no display at all: nothing of the toolkit may start.
TEST(CommandLine, TheProgramAnswersWithoutADisplay) {
    const ProgramCase cases[] = {
        {{"--version"}, 0, "blackjack " BJ_VERSION "\nCopyright (C) ", nullptr},
        {{"-v"}, 0, "blackjack " BJ_VERSION "\n", nullptr},
        {{"--help"}, 0, "Usage: blackjack [OPTION]...\n", nullptr},
        {{"-h"}, 0, "Usage: blackjack [OPTION]...\n", nullptr},
        {{"--bogus"},
         2,
         nullptr,
         "blackjack: unrecognized option '--bogus'\nUsage: blackjack [OPTION]...\n"},
        {{"extra"}, 2, nullptr, "blackjack: unexpected argument 'extra'\nUsage: "},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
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

// Output that cannot be written is a failure, not a silent success.
TEST(CommandLine, AVersionThatCannotBeWrittenFails) {
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    const char* argv[] = {"blackjack", "--version"};
    EXPECT_EQ(AnswerCommandLine(2, argv, full, stderr), 1);
    std::fclose(full);
}

} // namespace
