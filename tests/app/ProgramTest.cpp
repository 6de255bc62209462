/*
 * Runs the whole program without a window and checks its exit status, its error text and what
 * happened in its world. RunHeadless registers a scene whose Witness component writes into a
 * record owned by the caller's result, so the counts can still be read once the program is gone.
 * Tests that need another scene or option set build a Program themselves, always registering
 * scenes before Run. Each test uses its own temporary data folder, because a program holds its
 * folder against others.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "app/Program.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "store/FolderLock.h"

namespace {

using Vitrok::App::Options;
using Vitrok::App::Program;

// Writes down what the program did to its world: its frames, its quit and focus hooks, and the
// first number the random source gave at the first frame.
class Witness : public Engine::Component {
    ENGINE_COMPONENT("Testing.Witness", Witness, Engine::Component)

public:
    struct Record {
        int updates = 0;
        int quits = 0;
        // Stays -1 when the quit hook never ran, which tells that apart from a quit before the
        // first update.
        int updatesAtQuit = -1;
        float firstDraw = -1.0f;
        std::filesystem::path persistent;
    };
    // Must be set before Start, as the hooks use it unchecked. The scene builder assigns it as
    // soon as the component is added.
    Record* record = nullptr;

protected:
    void Start() override {
        // This has to be the first number drawn from the world's source: the seed test compares it
        // with the first value of a fresh source.
        record->firstDraw = GetWorld().GetRandom().Value();
        record->persistent = GetWorld().GetApplication().PersistentDataPath();
    }
    void Update() override { ++record->updates; }
    void OnApplicationQuit() override {
        ++record->quits;
        // Keeps the update count as it stood at the quit. After 25 frames it must be 25; a quit
        // delivered before the last update would leave 24.
        record->updatesAtQuit = record->updates;
    }
};

struct HeadlessRun {
    Witness::Record record;
    int status = -1;
    std::string errors;
};

// Takes the options by value, since it overrides the scene and the headless flag without touching
// the caller's copy, which may be used for another run.
HeadlessRun RunHeadless(Options options) {
    // Declared before the program, so the record that the component points to outlives the world
    // writing into it.
    HeadlessRun run;
    options.headless = true;
    options.scene = "witness";
    Program program(options);
    // The builder captures the result by reference and is called later, during Run.
    program.RegisterScene("witness", [&run](Engine::World& world) {
        world.CreateObject("Witness").AddComponent<Witness>().record = &run.record;
    });
    std::ostringstream errors;
    run.status = program.Run(errors);
    run.errors = errors.str();
    return run;
}

TEST(HeadlessProgram, StepsItsFramesThenDeliversTheQuitHooksOnce) {
    const Testing::TempFolder folder;
    Options options;
    options.frames = 25;
    options.dataDir = folder.Path();
    const HeadlessRun run = RunHeadless(options);
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.record.updates, 25);
    EXPECT_EQ(run.record.quits, 1);
    EXPECT_EQ(run.record.updatesAtQuit, 25) << "the game saves after its last frame";
    EXPECT_EQ(run.record.persistent, folder.Path());
}

TEST(HeadlessProgram, TheSeedPicksTheEngineRandomSource) {
    const Testing::TempFolder folder;
    Options options;
    options.frames = 1;
    options.dataDir = folder.Path();
    options.seed = 12345;
    const HeadlessRun first = RunHeadless(options);
    // The same folder can be used again because the first program, with its hold on the folder, is
    // gone once RunHeadless has returned. A refused run would leave firstDraw at -1 and fail the
    // comparison.
    const HeadlessRun second = RunHeadless(options);
    Engine::Random expected(12345);
    // Exact equality is meant: the same seed must give the same first number, not a close one.
    EXPECT_EQ(first.record.firstDraw, expected.Value());
    EXPECT_EQ(second.record.firstDraw, first.record.firstDraw);
}

TEST(HeadlessProgram, AnUnknownSceneIsAUsageErrorThatNamesTheKnownOnes) {
    const Testing::TempFolder folder;
    Options options;
    options.headless = true;
    options.scene = "nowhere";
    options.dataDir = folder.Path();
    // Built directly because RunHeadless would replace the unknown scene name with its own. With
    // no test scene registered, the message lists just the names the program brings itself.
    Program program(options);
    std::ostringstream errors;
    EXPECT_EQ(program.Run(errors), Vitrok::App::kExitUsage);
    EXPECT_EQ(errors.str(),
              "vitrok: --scene: no scene is named 'nowhere' (there are: game, SampleSaveLoad)\n");
    EXPECT_EQ(program.Frames(), 0);
}

TEST(HeadlessProgram, ASecondProgramOnTheSameDataFolderIsRefused) {
    const Testing::TempFolder folder;
    std::string problem;
    // Held in a variable until the test ends, so the folder is still taken while the program tries
    // to start. The refusal must work even though both holders live in one process.
    const auto other = Brennock::JsonSS::FolderLock::Acquire(folder.Path(), problem);
    ASSERT_TRUE(other) << problem;
    Options options;
    options.frames = 5;
    options.dataDir = folder.Path();
    const HeadlessRun run = RunHeadless(options);
    EXPECT_EQ(run.status, Vitrok::App::kExitFailure);
    EXPECT_EQ(run.record.updates, 0) << "nothing runs";
    EXPECT_EQ(run.errors, "vitrok: another copy of the game is running on the data folder '" +
                              folder.Path().string() +
                              "': close it first, or give this one another folder with "
                              "--data-dir\n");
}

TEST(HeadlessProgram, LeftoversOfWritesCutShortAreClearedOnceTheFolderIsHeld) {
    const Testing::TempFolder folder;
    // Has to exist before the files are written, as an output stream does not create missing
    // folders.
    std::filesystem::create_directory(folder.Path() / "data");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete on disk before the program starts. Leftovers are placed both at the top and in the
    // subfolder to show that both places are cleared.
    std::ofstream(folder.Path() / "ldata.data.tmp-Zx81Qp") << "half a save";
    std::ofstream(folder.Path() / "data" / "x.data.tmp-Zx81Qp") << "half a graph";
    std::ofstream(folder.Path() / "ldata.data") << "kept";
    Options options;
    options.frames = 1;
    options.dataDir = folder.Path();
    EXPECT_EQ(RunHeadless(options).status, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "ldata.data.tmp-Zx81Qp"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "data" / "x.data.tmp-Zx81Qp"));
    // The finished save, whose name the leftover merely extends, must survive the clearing.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "ldata.data"));
}

// Reports a problem the player must act on, as the store does with a key file it cannot use.
class Complainer : public Engine::Component {
    ENGINE_COMPONENT("Testing.Complainer", Complainer, Engine::Component)

protected:
    // Reports twice so the test can tell which message is kept: the expected output holds the
    // first one alone.
    void Start() override {
        GetWorld().GetApplication().ReportFailure("the first problem: do this about it");
        GetWorld().GetApplication().ReportFailure("a later one");
    }
};

TEST(HeadlessProgram, AFailureTheGameReportsEndsTheRunWithAFailureStatusAndItsMessageLast) {
    const Testing::TempFolder folder;
    Options options;
    options.headless = true;
    options.frames = 3;
    options.scene = "complaining";
    options.dataDir = folder.Path();
    Program program(options);
    program.RegisterScene("complaining", [](Engine::World& world) {
        world.CreateObject("Complainer").AddComponent<Complainer>();
    });
    std::ostringstream errors;
    EXPECT_EQ(program.Run(errors), Vitrok::App::kExitFailure);
    EXPECT_EQ(program.Frames(), 3) << "the game decides when to stop";
    // Comparing the whole text also proves that the later report is not printed.
    EXPECT_EQ(errors.str(), "vitrok: the first problem: do this about it\n");
}

// A career prints its kings, purchases and skin on each level's line, closes with its figures,
// and ends with a failure status when one of its checks failed: here an error in the log.
TEST(HeadlessProgram, ACareerReportsItsChecksAndFailsWhenOneFails) {
    for (const bool broken : {false, true}) {
        const Testing::TempFolder folder;
        Options options;
        options.headless = true;
        options.career = true;
        options.autoplay = true;
        options.levels = 1;
        // A fixed seed gives both passes the same starting point, so the logged error is the
        // intended difference between them.
        options.seed = 1;
        options.dataDir = folder.Path();
        // Declared before the program, which is given its address and writes to it during the run.
        std::ostringstream output;
        Program program(options, &output);
        // An empty sink keeps the deliberate error out of the test's own output. The log still
        // records it, as the violation line expected below shows.
        program.GetWorld().GetLog().SetSink({});
        if (broken) {
            // Logged before Run, so the career's check has to count errors from before its first
            // level too.
            program.GetWorld().GetLog().Error("something broke before the game began");
        }
        std::ostringstream errors;
        const int status = program.Run(errors);
        const std::string lines = output.str();
        // Looks for the fixed parts of the lines only, leaving out the figures that depend on how
        // the level was played.
        EXPECT_NE(lines.find("level 1: "), std::string::npos) << lines;
        EXPECT_NE(lines.find(", king strikes "), std::string::npos) << lines;
        EXPECT_NE(lines.find(", skin S1"), std::string::npos) << lines;
        // The leading line break makes sure the closing figures start a line of their own after
        // the level's.
        EXPECT_NE(lines.find("\ncareer: 1 levels, "), std::string::npos) << lines;
        const bool reported =
            lines.find("level 1: violation: 1 errors logged, the last: something broke") !=
            std::string::npos;
        // Checks both directions: the violation must appear in the broken pass and must be absent
        // from the other.
        EXPECT_EQ(reported, broken) << lines;
        EXPECT_EQ(status, broken ? Vitrok::App::kExitFailure : Vitrok::App::kExitOk)
            << errors.str();
        EXPECT_EQ(errors.str(), broken ? "vitrok: the career broke 1 of its checks\n" : "");
    }
}

}  // namespace
