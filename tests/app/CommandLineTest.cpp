/*
 * Checks the command line at two levels. The first tests hand argument lists straight to the
 * parser and compare the options it returns, or the error text, which has to fit on one line. The
 * later ones start the built program as a child process and look at its exit status, its standard
 * output and error, and what it leaves on disk. There, status 2 stands for arguments that are
 * refused, 1 for a run that cannot be carried out and 0 for success. Tests that start the program
 * make a temporary folder of their own, so none relies on what another left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/CommandLine.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::ParseCommandLine;
using Vitrok::App::ParseResult;

// Names the vector type, so that the tests can write their arguments as a plain braced list.
ParseResult Parse(const std::vector<std::string_view>& arguments) {
    return ParseCommandLine(arguments);
}

TEST(CommandLine, DefaultsWithoutArguments) {
    const ParseResult result = Parse({});
    ASSERT_TRUE(result.Ok()) << result.error;
    const Options& options = result.options;
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.help);
    // A frame count, seed or data folder that was not given reads as false, while the size starts
    // from 540 by 960.
    EXPECT_FALSE(options.frames);
    EXPECT_FALSE(options.seed);
    EXPECT_FALSE(options.dataDir);
    EXPECT_EQ(options.size.width, 540);
    EXPECT_EQ(options.size.height, 960);
    EXPECT_TRUE(options.scene.empty());
}

TEST(CommandLine, ReadsEveryOptionWithSpacedOrJoinedValues) {
    // Spaced and joined values are mixed in one line on purpose: an option that took one word too
    // many or too few would upset those after it, down to "--levels 20" at the end.
    const ParseResult result = Parse({"--headless", "--frames", "120", "--seed=7", "--data-dir",
                                      "/tmp/d", "--size=720x1280", "--fps", "--scene", "crowd",
                                      "--autoplay", "--novice", "--levels", "20"});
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
    EXPECT_TRUE(options.novice);
    EXPECT_EQ(options.levels, 20);
}

TEST(CommandLine, SeedsCoverTheWholeUnsignedRange) {
    EXPECT_EQ(Parse({"--seed", "0"}).options.seed, 0u);
    // 4294967295 is the largest 32-bit unsigned value. One more has to be refused, not wrapped
    // round to 0.
    EXPECT_EQ(Parse({"--seed", "4294967295"}).options.seed, 4294967295u);
    EXPECT_FALSE(Parse({"--seed", "4294967296"}).Ok());
}

// One refused command line. `mentions` is a part of the expected message, not the whole of it, so
// the wording around it can change freely.
struct BadCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string mentions;
};

// GoogleTest finds this by the type of its argument. PrintToStringParamName also builds the end of
// each test's name from it, so the names in the table must be unique and made of letters and
// digits, without spaces or dashes.
void PrintTo(const BadCase& sample, std::ostream* out) {
    *out << sample.name;
}

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, IsRefusedWithOneLineThatNamesTheProblem) {
    const ParseResult result = Parse(GetParam().arguments);
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.error.find(GetParam().mentions), std::string::npos) << result.error;
    // The program's own tests below count on this, as they expect a refused option to give a
    // single line on standard error.
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
}

// Each row is meant to break one rule, and its text shows which one. "12x" must be quoted whole,
// which shows that the number is not cut down to 12, and "10x960" is well formed but has a width
// below 64. The screenshot row gives a frame count as well, so that the lack of an end cannot be
// what gets it refused. A new row should likewise be in order but for the one thing it tests.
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
        BadCase{"EmptyJoinedValue", {"--levels="}, "--levels needs a value N"},
        BadCase{"NegativeSeed", {"--seed", "-1"}, "from 0 to 4294967295"},
        BadCase{"SizeWithoutHeight", {"--size", "540"}, "is not WIDTHxHEIGHT"},
        BadCase{"SizeWithEmptyHeight", {"--size", "540x"}, "is not WIDTHxHEIGHT"},
        BadCase{"SizeTooNarrow", {"--size", "10x960"}, "from 64 to 8192"},
        BadCase{"SizeWithThreeParts", {"--size", "540x960x2"}, "is not WIDTHxHEIGHT"},
        BadCase{"ValueForAFlag", {"--headless=yes"}, "--headless takes no value"},
        BadCase{"EmptyDataDir", {"--data-dir="}, "--data-dir needs a value DIR"},
        BadCase{"EmptySceneName", {"--scene="}, "--scene needs a value NAME"},
        BadCase{"ValueForAnotherFlag", {"--frames", "5", "--fps=on"}, "--fps takes no value"},
        BadCase{"SingleDashLetter", {"-x"}, "unknown option '-x'"},
        BadCase{"ScreenshotWhenHeadless",
                {"--frames", "3", "--headless", "--screenshot", "a.png"},
                "cannot go with --headless"},
        // Nobody presses PLAY in a headless run: without an end it never ends.
        BadCase{"HeadlessWithoutAnEnd", {"--headless"}, "--headless needs an end: add --frames N"},
        BadCase{"HeadlessLevelsWithoutAutoplay", {"--headless", "--levels", "3"}, "or --autoplay"}),
    ::testing::PrintToStringParamName());

TEST(CommandLine, TheLastOfARepeatedOptionCounts) {
    // The first value is spaced and the second joined, so both forms must write to the same
    // option: 9 replaces 5.
    const ParseResult result = Parse({"--frames", "5", "--frames=9"});
    ASSERT_TRUE(result.Ok()) << result.error;
    EXPECT_EQ(result.options.frames, 9);
}

TEST(CommandLine, HeadlessRunsNeedFramesOrAutoplay) {
    // The loop takes its element type from the first list, which is why that one alone spells it
    // out. The rows with "--career" and "--novice" leave out "--autoplay", so these options have
    // to satisfy the rule without it.
    for (const std::vector<std::string_view>& arguments :
         {std::vector<std::string_view>{"--headless", "--frames", "1"},
          {"--headless", "--autoplay"},
          {"--headless", "--autoplay", "--levels", "2"},
          {"--headless", "--career"},
          {"--headless", "--novice", "--levels", "2"}}) {
        const ParseResult result = Parse(arguments);
        EXPECT_TRUE(result.Ok()) << result.error;
    }
    const Options career = Parse({"--career"}).options;
    EXPECT_TRUE(career.career);
    EXPECT_TRUE(career.autoplay) << "a career is played by itself";
}

TEST(CommandLine, ShortAndLongHelpAndTheVersionAreAsked) {
    EXPECT_TRUE(Parse({"-h"}).options.help);
    EXPECT_TRUE(Parse({"--help"}).options.help);
    // Help is also recognised after other options and their values.
    EXPECT_TRUE(Parse({"--frames", "3", "-h"}).options.help);
    EXPECT_TRUE(Parse({"--version"}).options.version);
    EXPECT_TRUE(Parse({"--fullscreen"}).options.fullscreen);
}

// The help lines that describe an option: each begins with two spaces and a dash.
std::vector<std::string> OptionLines(const std::string& help) {
    std::vector<std::string> lines;
    std::istringstream stream(help);
    for (std::string line; std::getline(stream, line);) {
        // A line indented further has a space as its third character, so a description carried
        // over to a second line is not taken for an option.
        if (line.starts_with("  -")) {
            lines.push_back(line);
        }
    }
    return lines;
}

TEST(CommandLine, HelpListsEveryOptionWithItsTextInOneColumn) {
    // The data folder is passed in, so the test does not depend on the home folder of whoever runs
    // it.
    const std::string help = Vitrok::App::HelpText("vitrok", "/home/someone/.local/share/vitrok/");
    // This list is kept by hand: an option added to the program has to be added here too, or its
    // missing help goes unnoticed.
    for (const char* option :
         {"-h,--help", "--version", "--headless", "--autoplay", "--novice", "--levels N",
          "--frames N", "--seed N", "--data-dir DIR", "--screenshot FILE", "--record-audio FILE",
          "--size WxH", "--fullscreen", "--fps", "--scene NAME", "--career"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    const std::vector<std::string> lines = OptionLines(help);
    ASSERT_FALSE(lines.empty()) << help;
    // Where each description starts: after the option's name and the gap that follows it.
    const auto column = [](const std::string& line) {
        // The search starts at 2 to pass over the indent. In "  --fps  Show" the gap is found at 7
        // and the description at 9.
        return line.find_first_not_of(' ', line.find("  ", 2));
    };
    for (const std::string& line : lines) {
        EXPECT_EQ(column(line), column(lines.front())) << line;
    }
    EXPECT_NE(help.find("/home/someone/.local/share/vitrok/"), std::string::npos)
        << "the help names the default data folder";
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
        // Errors go to standard error alone, so whatever reads the program's output is not handed
        // a message in its place.
        EXPECT_TRUE(run.output.empty());
    }
}

TEST(ProgramCommandLine, HelpAndVersionGoToStandardOutputWithStatusZero) {
    const Testing::TempFolder folder;
    for (const char* asked : {"--help", "-h"}) {
        const Testing::ProgramRun run = Testing::RunVitrok({asked}, folder.Path());
        EXPECT_EQ(run.status, 0) << asked;
        EXPECT_NE(run.output.find("--headless"), std::string::npos) << asked;
        EXPECT_NE(run.output.find("Save files: in "), std::string::npos) << run.output;
        EXPECT_TRUE(run.errors.empty()) << asked;
    }
    const Testing::ProgramRun version = Testing::RunVitrok({"--version"}, folder.Path());
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.output.starts_with("vitrok ")) << version.output;
    // One newline in all, after a text that begins with the program's name: the version is a
    // single, finished line.
    EXPECT_EQ(std::count(version.output.begin(), version.output.end(), '\n'), 1);
}

// The program ends without letting go of what it holds one by one: nothing it wrote or saved,
// and not its status, may be lost on the way out.
TEST(ProgramCommandLine, AnEndedRunLeavesItsWholeReportItsSavesAndItsStatus) {
    const Testing::TempFolder folder;
    const auto data = folder.Path() / "save";
    const Testing::ProgramRun played = Testing::RunVitrok(
        {"--headless", "--autoplay", "--levels", "3", "--seed", "5", "--data-dir", data.string()},
        folder.Path());
    EXPECT_EQ(played.status, 0) << played.errors;
    ASSERT_FALSE(played.output.empty());
    EXPECT_EQ(played.output.back(), '\n') << "the last line whole";
    // Three levels give three lines. The newline in front of "level 3: " below ties that text to
    // the start of a line.
    EXPECT_EQ(std::count(played.output.begin(), played.output.end(), '\n'), 3) << played.output;
    EXPECT_TRUE(played.output.starts_with("level 1: ")) << played.output;
    EXPECT_NE(played.output.find("\nlevel 3: "), std::string::npos) << played.output;
    EXPECT_TRUE(std::filesystem::exists(data / "ldata.data"));

    // The folder "missing" is never made, so the recording cannot be opened, while the data folder
    // is the one the first run has already used.
    const auto unwritable = folder.Path() / "missing" / "sound.wav";
    const Testing::ProgramRun failed =
        Testing::RunVitrok({"--headless", "--frames", "2", "--record-audio", unwritable.string(),
                            "--data-dir", data.string()},
                           folder.Path());
    EXPECT_EQ(failed.status, 1);
    const auto lines = failed.ErrorLines();
    ASSERT_FALSE(lines.empty());
    // Looks at the last line only, so other lines may come before it; what matters is that the
    // closing message is not lost.
    EXPECT_TRUE(lines.back().starts_with("vitrok: ")) << failed.errors;
}

TEST(ProgramCommandLine, WithoutADisplayItSaysSoAndHowToRunHeadlessInsteadOfRunningUnseen) {
    const Testing::TempFolder folder;
    std::vector<std::string> environment;
    // Takes out what could lead SDL to a display: the X11 and Wayland addresses, and a video
    // driver chosen by name, which could be one that needs no display. The other variables stay.
    // The list must not end up empty, as RunVitrok would then pass on this process's own
    // environment, display and all.
    for (const std::string& variable : Testing::WindowedEnvironment()) {
        const bool display = variable.starts_with("DISPLAY=") ||
                             variable.starts_with("WAYLAND_DISPLAY=") ||
                             variable.starts_with("SDL_VIDEODRIVER=");
        if (!display) {
            environment.push_back(variable);
        }
    }
    const auto data = folder.Path() / "save";
    // The run is not headless, and the frame count gives it an end should a window open after all.
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--frames", "600", "--data-dir", data.string()}, folder.Path(), environment);
    EXPECT_EQ(run.status, 1) << run.errors;
    EXPECT_NE(run.errors.find("vitrok: no display to show the game on"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("vitrok --headless --autoplay"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(data / "ldata.data")) << "nothing was played or saved";
}

TEST(ProgramCommandLine, HeadlessRunMakesTheDataFoldersAndEndsAfterItsFrames) {
    const Testing::TempFolder folder;
    const auto data = folder.Path() / "save";
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--frames", "30", "--seed", "3", "--data-dir", data.string()},
        folder.Path());
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_TRUE(std::filesystem::is_directory(data));
    // Neither folder is there before the run, so both this inner one and the one around it must be
    // the program's work.
    EXPECT_TRUE(std::filesystem::is_directory(data / "data"));
}

TEST(ProgramCommandLine, ADataFolderThatCannotBeMadeFailsWithOneLine) {
    const Testing::TempFolder folder;
    const auto blocked = folder.Path() / "file";
    // The unnamed stream is closed at the end of this statement, so the file is in place before
    // the program starts. A plain file in the way stops the folder from being made even for root,
    // whom permissions would not hold back.
    std::ofstream(blocked) << "in the way";
    const Testing::ProgramRun run = Testing::RunVitrok(
        {"--headless", "--frames", "1", "--data-dir", blocked.string()}, folder.Path());
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.ErrorLines().size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("cannot make the data folder"), std::string::npos) << run.errors;
}

}  // namespace
