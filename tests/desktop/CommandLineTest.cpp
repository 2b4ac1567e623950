// The command line: the desktop entry's commands from the fixed table, help and version,
// and every other argument refused with a message that shows it safely.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/CommandLine.h"

namespace lanpo::desktop {
namespace {

using Kind = CommandLine::Kind;

// Every test parses through this one fixed description (command name, title, version and a caption
// for each of the four commands). The expected texts below come from these values: the message
// prefix, the help rows and the version line.
CommandLine parse(const std::vector<std::string_view>& arguments) {
    return parseCommandLine(arguments, {.command = "lanpo-musicbox",
                                        .title = "澜珀音乐盒2012",
                                        .version = "2.0.0.1",
                                        .captions = {{LaunchCommand::Show, "打开音乐盒"},
                                                     {LaunchCommand::Update, "更新升级"},
                                                     {LaunchCommand::About, "关于我们"},
                                                     {LaunchCommand::Exit, "退出系统"}}});
}

// One accepted command line. The name becomes the test's suffix, so each must be unique and a
// valid identifier.
struct RunCase {
    const char* name;
    std::vector<std::string_view> arguments;
    LaunchCommand command;
};

class CommandsTest : public ::testing::TestWithParam<RunCase> {};

// A command line that runs carries its command and an empty text, so nothing is printed before the
// client starts.
TEST_P(CommandsTest, RunWithTheirCommand) {
    const CommandLine line = parse(GetParam().arguments);
    EXPECT_EQ(line.kind, Kind::Run);
    EXPECT_EQ(line.command, GetParam().command);
    EXPECT_EQ(line.text, "");
}

// No arguments at all select Show, just as --show does.
INSTANTIATE_TEST_SUITE_P(Table, CommandsTest,
                         ::testing::Values(RunCase{"none", {}, LaunchCommand::Show},
                                           RunCase{"show", {"--show"}, LaunchCommand::Show},
                                           RunCase{"update", {"--update"}, LaunchCommand::Update},
                                           RunCase{"about", {"--about"}, LaunchCommand::About},
                                           RunCase{"quit", {"--quit"}, LaunchCommand::Exit}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shown field is the escaped form that must appear between the message's curly quotes, which
// is not always the argument itself.
struct RefusedCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string shown;  // how the message shows the refused argument
};

class RefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// On stderr, in the program's own words, naming the argument and the way to the help, with
// a usage error's exit code; nothing starts.
TEST_P(RefusedTest, SayWhatWasRefusedAndEndWithAUsageError) {
    const CommandLine line = parse(GetParam().arguments);
    EXPECT_EQ(line.kind, Kind::Refused);
    EXPECT_EQ(line.exitCode, 2);
    // The message opens with the command name and a full-width colon, not an ASCII one.
    EXPECT_TRUE(line.text.starts_with("lanpo-musicbox：")) << line.text;
    EXPECT_NE(line.text.find("“" + GetParam().shown + "”"), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("lanpo-musicbox --help"), std::string::npos) << line.text;
    EXPECT_TRUE(line.text.ends_with("\n"));
}

// The table holds near misses that must not match: a different case, a value joined with '=', Qt's
// own options, a second command after a valid one and a repeat. Control bytes and bytes that are
// not valid UTF-8 come out as \x escapes with capital hex digits, while format directives and
// valid Chinese pass unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedTest,
    ::testing::Values(RefusedCase{"unknownOption", {"--bogus"}, "--bogus"},
                      RefusedCase{"plainWord", {"about"}, "about"},
                      RefusedCase{"otherCase", {"--About"}, "--About"},
                      RefusedCase{"withValue", {"--about=1"}, "--about=1"},
                      RefusedCase{"empty", {""}, ""},
                      RefusedCase{"qtOption", {"-platform"}, "-platform"},
                      RefusedCase{"afterACommand", {"--about", "--nope"}, "--nope"},
                      RefusedCase{"twoCommands", {"--about", "--update"}, "--update"},
                      RefusedCase{"theSameTwice", {"--quit", "--quit"}, "--quit"},
                      RefusedCase{"formatDirectives", {"%s%n%x"}, "%s%n%x"},
                      RefusedCase{"terminalControls", {"\x1b]0;title\x07"}, "\\x1B]0;title\\x07"},
                      RefusedCase{"brokenUtf8", {"--\xe9\x9f"}, "--\\xE9\\x9F"},
                      RefusedCase{"chinese", {"--关于"}, "--关于"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each option is padded to one column and followed by its caption from parse's table. Help exits
// with 0 for both spellings.
TEST(CommandLineTest, HelpListsEveryCommandByTheMenusCaption) {
    for (const std::string_view asked : {"--help", "-h"}) {
        const CommandLine line = parse({asked});
        EXPECT_EQ(line.kind, Kind::Help);
        EXPECT_EQ(line.exitCode, 0);
        for (const char* row : {"--show      打开音乐盒", "--update    更新升级",
                                "--about     关于我们", "--quit      退出系统"}) {
            EXPECT_NE(line.text.find(row), std::string::npos) << row << "\n" << line.text;
        }
    }
    // Help wins over a command given with it.
    EXPECT_EQ(parse({"--about", "--help"}).kind, Kind::Help);
}

TEST(CommandLineTest, VersionNamesTheProgram) {
    const CommandLine line = parse({"--version"});
    EXPECT_EQ(line.kind, Kind::Version);
    EXPECT_EQ(line.exitCode, 0);
    // The version text is the title, one space, the version and a newline, with no command name in
    // front.
    EXPECT_EQ(line.text, "澜珀音乐盒2012 2.0.0.1\n");
}

// An argument of any length shows as one line.
TEST(CommandLineTest, ALongArgumentIsShortened) {
    // printableArgument caps the text at 64 bytes and ends it with the ellipsis. That ellipsis is
    // a multibyte UTF-8 character, so the limit counts bytes and not characters.
    const std::string longArgument(5000, 'x');
    const std::string shown = printableArgument(longArgument);
    EXPECT_LE(shown.size(), 64u);
    EXPECT_TRUE(shown.ends_with("…"));
    const std::string text = parse({longArgument}).text;
    // Exactly two newlines in the whole refusal show that the shortened argument adds no line
    // break of its own.
    EXPECT_EQ(std::ranges::count(text, '\n'), 2) << text;
}

// The table's names each way, both unique.
TEST(LaunchCommandTest, OptionsAndRequestWordsGoBothWays) {
    // The option and request-word lookups must each be the inverse of their naming function for
    // every command. The two vocabularies don't overlap: an option is no request word, and a bare
    // word is no option.
    for (const LaunchCommand command :
         {LaunchCommand::Show, LaunchCommand::Update, LaunchCommand::About, LaunchCommand::Exit}) {
        EXPECT_EQ(commandOfOption(optionOf(command)), command);
        EXPECT_EQ(commandOfRequestWord(requestWordOf(command)), command);
    }
    EXPECT_EQ(requestWordOf(LaunchCommand::Show), "raise");
    EXPECT_EQ(commandOfRequestWord("--about"), std::nullopt);
    EXPECT_EQ(commandOfOption("about"), std::nullopt);
}

}  // namespace
}  // namespace lanpo::desktop
