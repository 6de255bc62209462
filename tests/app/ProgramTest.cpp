#include <gtest/gtest.h>

#include <sstream>

#include "AppTestSupport.h"
#include "app/Program.h"
#include "engine/platform/Application.h"
#include "engine/platform/Random.h"
#include "engine/scene/World.h"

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
        int updatesAtQuit = -1;
        float firstDraw = -1.0f;
        std::filesystem::path persistent;
    };
    Record* record = nullptr;

protected:
    void Start() override {
        record->firstDraw = GetWorld().GetRandom().Value();
        record->persistent = GetWorld().GetApplication().PersistentDataPath();
    }
    void Update() override { ++record->updates; }
    void OnApplicationQuit() override {
        ++record->quits;
        record->updatesAtQuit = record->updates;
    }
};

struct HeadlessRun {
    Witness::Record record;
    int status = -1;
    std::string errors;
};

HeadlessRun RunHeadless(Options options) {
    HeadlessRun run;
    options.headless = true;
    options.scene = "witness";
    Program program(options);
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
    const HeadlessRun second = RunHeadless(options);
    Engine::Random expected(12345);
    EXPECT_EQ(first.record.firstDraw, expected.Value());
    EXPECT_EQ(second.record.firstDraw, first.record.firstDraw);
}

TEST(HeadlessProgram, AnUnknownSceneIsAUsageErrorThatNamesTheKnownOnes) {
    const Testing::TempFolder folder;
    Options options;
    options.headless = true;
    options.scene = "nowhere";
    options.dataDir = folder.Path();
    Program program(options);
    std::ostringstream errors;
    EXPECT_EQ(program.Run(errors), Vitrok::App::kExitUsage);
    EXPECT_EQ(errors.str(),
              "vitrok: --scene: no scene is named 'nowhere' (there are: game, SampleSaveLoad)\n");
    EXPECT_EQ(program.Frames(), 0);
}

}  // namespace
