#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::ParseCommandLine;
using Vitrok::App::ParseResult;

ParseResult Parse(const std::vector<std::string_view>& arguments) {
    return ParseCommandLine(arguments);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    const ParseResult result = Parse({});
    ASSERT_TRUE(result.Ok()) << result.error;
    const Options& options = result.options;
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.frames);
    EXPECT_FALSE(options.seed);
    EXPECT_FALSE(options.dataDir);
    EXPECT_EQ(options.size.width, 540);
    EXPECT_EQ(options.size.height, 960);
    EXPECT_TRUE(options.scene.empty());
}

TEST(CommandLine, ReadsEveryOptionWithSpacedOrJoinedValues) {
    const ParseResult result =
        Parse({"--headless", "--frames", "120", "--seed=7", "--data-dir", "/tmp/d",
               "--size=720x1280", "--fps", "--scene", "crowd", "--autoplay", "--levels", "20"});
    ASSERT_TRUE(result.Ok()) << result.error;
    const Options& options = result.options;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.frames, 120);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(options.size.width, 720);
    EXPECT_EQ(options.size.height, 1280);
    EXPECT_TRUE(options.showFrameTime);
    EXPECT_EQ(options.scene, "crowd");
    EXPECT_TRUE(options.autoplay);
    EXPECT_EQ(options.levels, 20);
}

TEST(CommandLine, SeedsCoverTheWholeUnsignedRange) {
    EXPECT_EQ(Parse({"--seed", "0"}).options.seed, 0u);
    EXPECT_EQ(Parse({"--seed", "4294967295"}).options.seed, 4294967295u);
    EXPECT_FALSE(Parse({"--seed", "4294967296"}).Ok());
}

struct BadCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string mentions;
};

void PrintTo(const BadCase& sample, std::ostream* out) {
    *out << sample.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithOneLineThatNamesTheProblem) {
    const ParseResult result = Parse(GetParam().arguments);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLine,
    ::testing::Values(
        BadCase{"UnknownOption", {"--bogus"}, "unknown option '--bogus'"},
        BadCase{"BareWord", {"frames"}, "unknown option 'frames'"},
        BadCase{"MissingValue", {"--frames"}, "--frames needs a value N"},
        BadCase{"ZeroCount", {"--frames", "0"}, "'0' is not a whole number"},
        BadCase{"NegativeCount", {"--frames", "-3"}, "'-3' is not a whole number"},
        BadCase{"TrailingLetters", {"--frames", "12x"}, "'12x' is not a whole number"},
        BadCase{"CountTooLarge", {"--frames", "99999999999"}, "is not a whole number"},
        BadCase{"EmptyJoinedValue", {"--levels="}, "'' is not a whole number"},
        BadCase{"NegativeSeed", {"--seed", "-1"}, "from 0 to 4294967295"},
        BadCase{"SizeWithoutHeight", {"--size", "540"}, "is not WIDTHxHEIGHT"},
        BadCase{"SizeWithEmptyHeight", {"--size", "540x"}, "is not WIDTHxHEIGHT"},
        BadCase{"SizeTooNarrow", {"--size", "10x960"}, "from 64 to 8192"},
        BadCase{"SizeWithThreeParts", {"--size", "540x960x2"}, "is not WIDTHxHEIGHT"},
        BadCase{"ValueForAFlag", {"--headless=yes"}, "--headless takes no value"},
        BadCase{"EmptyDataDir", {"--data-dir="}, "needs a path"},
        BadCase{"EmptySceneName", {"--scene="}, "needs a scene name"},
        BadCase{"ScreenshotWhenHeadless",
                {"--headless", "--screenshot", "a.png"},
                "cannot go with --headless"}),
    ::testing::PrintToStringParamName());

TEST(CommandLine, HelpListsEveryOption) {
    const std::string help = Vitrok::App::HelpText("vitrok");
    for (const char* option :
         {"--help", "--headless", "--autoplay", "--levels N", "--frames N", "--seed N",
          "--data-dir DIR", "--screenshot FILE", "--size WxH", "--fps", "--scene NAME"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
}

// The built program itself: what a person typing at a terminal sees.
TEST(ProgramCommandLine, BadOptionsExitWithStatusTwoAndOneLine) {
    const Testing::TempFolder folder;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--nope"},
          {"--frames", "none"},
          {"--size", "1x1"},
          {"--headless", "--scene", "missing", "--data-dir", (folder.Path() / "d").string()}}) {
        const Testing::ProgramRun run = Testing::RunVitrok(arguments, folder.Path());
        EXPECT_EQ(run.status, 2) << arguments.front();
        const auto lines = run.ErrorLines();
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        EXPECT_TRUE(lines.front().starts_with("vitrok: ")) << lines.front();
        EXPECT_TRUE(run.output.empty());
    }
}

TEST(ProgramCommandLine, HelpGoesToStandardOutputWithStatusZero) {
    const Testing::TempFolder folder;
    const Testing::ProgramRun run = Testing::RunVitrok({"--help"}, folder.Path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("--headless"), std::string::npos);
    EXPECT_TRUE(run.errors.empty());
}

TEST(ProgramCommandLine, HeadlessRunMakesTheDataFoldersAndEndsAfterItsFrames) {
    const Testing::TempFolder folder;
    const auto data = folder.Path() / "save";
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--frames", "30", "--seed", "3", "--data-dir", data.string()},
        folder.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    EXPECT_TRUE(std::filesystem::is_directory(data / "data"));
}

TEST(ProgramCommandLine, ADataFolderThatCannotBeMadeFailsWithOneLine) {
    const Testing::TempFolder folder;
    const auto blocked = folder.Path() / "file";
    std::ofstream(blocked) << "in the way";
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--frames", "1", "--data-dir", blocked.string()}, folder.Path());
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.ErrorLines().size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("cannot make the data folder"), std::string::npos) << run.errors;
}

}  // namespace
