/*
 * Follows a block launcher through its cycle: a block waits at the spawn point, a launch throws
 * it, and after a one-second reload the next one comes up, in the shape the preview showed. Time
 * moves when a test steps the world through the field, so waits of 1.02 s run slightly past the
 * reload. Blocks are found by where they hang in the scene (spawn point, preview point or aiming
 * cross) and, once thrown, by their non-kinematic bodies. The later tests take away a block, a
 * chunk or a reference and check that the launcher replaces what was lost or logs the fault
 * without launching.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blocks/BlockLauncher.h"
#include "blocks/BlockPool.h"
#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "scenes/Throwing.h"
#include "tests/blocks/ThrowingField.h"
#include "units/Manikin.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"

namespace {

using Engine::Vector3;
using Testing::ThrowingField;
using Vitrok::Block;
using Vitrok::BlockLauncher;

// A point on the ground far from everything: a block launched there shatters and is gone 3 s
// after its launch.
constexpr Vector3 kFarGround{20.0f, 0.0f, -20.0f};

// The player's thrower is copied in by the constructor, but no frame has run yet, so a test must
// call field.Frame() before it can expect a waiting block.
struct LauncherTest : ::testing::Test {
    Engine::World world;
    ThrowingField field{world, {.towers = false}};

    LauncherTest() { field.AddPlayer(); }

    BlockLauncher& Launcher() const { return *field.launcher; }
    // Both placements are looked up by the name of a direct child and dereferenced unchecked, so
    // renaming them in the built thrower breaks these tests.
    Engine::Transform& Spawn() const { return *Launcher().GetTransform().Find("Spawn"); }
    Engine::Transform& Preview() const { return *Launcher().GetTransform().Find("Preview"); }

    // Blocks directly under a placement.
    static std::vector<Engine::Ref<Block>> BlocksUnder(const Engine::Transform& parent) {
        // Objects already marked for destruction are left out: a replaced block may still hang
        // under its parent, and counting it would show two where one is meant to remain.
        std::vector<Engine::Ref<Block>> found;
        for (const Engine::Transform* child : parent.Children()) {
            if (auto block = child->GetGameObject().GetComponent<Block>();
                block && !child->GetGameObject().IsBeingDestroyed()) {
                found.push_back(block);
            }
        }
        return found;
    }

    // Reads the flag of the "Chunks" child itself, so the answer does not depend on whether the
    // block's parents are active.
    static bool ChunksShown(const Block& block) {
        return block.GetTransform().Find("Chunks")->GetGameObject().ActiveSelf();
    }
};

TEST_F(LauncherTest, AfterTheFirstFrameABlockWaitsTheNextShowsAndAPhantomMarksTheCross) {
    EXPECT_FALSE(Launcher().IsReady) << "nothing waits before the first frame";
    field.Frame();
    ASSERT_TRUE(Launcher().IsReady);

    const auto waiting = BlocksUnder(Spawn());
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front(), Launcher().CurrentBlock());
    EXPECT_EQ(waiting.front()->GetTransform().Position(), Scenes::kPlayerSpawn);
    // The waiting block is neutral with its chunks hidden, while the preview and the phantom
    // already carry the player's side. The launch test checks that both change on the thrown
    // block.
    EXPECT_EQ(waiting.front()->GetOwner(), E_Owner::neutral) << "the side is given at the launch";
    EXPECT_FALSE(ChunksShown(*waiting.front()));

    const auto previews = BlocksUnder(Preview());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews.front(), Launcher().PreviewBlock());
    EXPECT_EQ(previews.front()->GetTransform().Position(), Scenes::kPlayerPreview);
    EXPECT_EQ(previews.front()->GetOwner(), E_Owner::player);
    EXPECT_TRUE(ChunksShown(*previews.front()));

    const auto phantoms = BlocksUnder(field.cross->GetTransform());
    ASSERT_EQ(phantoms.size(), 1u);
    const Block& phantom = *phantoms.front();
    EXPECT_EQ(Testing::ShapeOf(phantom), Testing::ShapeOf(*waiting.front()))
        << "a phantom of the waiting block";
    EXPECT_EQ(phantom.GetOwner(), E_Owner::player);
    EXPECT_EQ(phantom.GetTransform().LocalScale(), Vector3(2.0f)) << "at full size";
    // The phantom marks where the block would land, so neither its own collider nor those of its
    // chunks may touch anything.
    EXPECT_FALSE(phantom.GetComponent<Engine::Collider>()->Enabled());
    for (const auto& chunk : phantom.Chunks()) {
        EXPECT_TRUE(chunk->IsPhantom);
        EXPECT_FALSE(chunk->GetComponent<Engine::Collider>()->Enabled());
    }
    EXPECT_TRUE(field.Errors().empty());
}

TEST_F(LauncherTest, ALauncherWithoutACrossNeverMakesAPhantom) {
    field.AddBot();
    field.Frame();
    ASSERT_TRUE(field.botLauncher->IsReady);
    EXPECT_FALSE(field.botLauncher->PhantomBlock());
    // A launch and a full reload are included because a phantom could also be made when the next
    // block comes up.
    field.botLauncher->PushBlockToPos(kFarGround);
    field.Run(1.1);
    EXPECT_TRUE(field.botLauncher->IsReady);
    EXPECT_FALSE(field.botLauncher->PhantomBlock());
    // The player's launcher has the only cross, and one phantom under it.
    EXPECT_EQ(BlocksUnder(field.cross->GetTransform()).size(), 1u);
}

TEST_F(LauncherTest, ALaunchThrowsTheWaitingBlockAndTheNextComesUpAfterTheDelay) {
    field.Frame();
    const Engine::Ref<Block> thrown = Launcher().CurrentBlock();
    Launcher().PushBlockToPos(kFarGround);
    EXPECT_FALSE(Launcher().IsReady);
    EXPECT_EQ(thrown->GetOwner(), E_Owner::player);
    EXPECT_TRUE(ChunksShown(*thrown));
    EXPECT_FALSE(thrown->GetComponent<Engine::Rigidbody>()->IsKinematic()) << "it flies";

    // Half a second is inside the reload, so this second request must be ignored. CurrentBlock
    // still names the thrown block until the next one is ready.
    field.Run(0.5);
    Launcher().PushBlockToPos(Vector3(0, 2, 0));
    EXPECT_EQ(field.LaunchedBlocks().size(), 1u) << "a request while reloading is dropped";
    EXPECT_EQ(Launcher().CurrentBlock(), thrown);

    // Together with the half second above this makes 1.02 s since the launch, one frame of 0.02 s
    // past the reload.
    field.Run(0.52);
    ASSERT_TRUE(Launcher().IsReady) << "one second after the launch";
    EXPECT_NE(Launcher().CurrentBlock(), thrown);
    // A thrown block stays a child of the spawn point during its flight, so both it and its
    // successor are found there.
    EXPECT_EQ(BlocksUnder(Spawn()).size(), 2u) << "the new block waits beside the launched one";
    EXPECT_EQ(field.LaunchedBlocks().size(), 1u) << "the dropped request was not kept for later";

    Launcher().PushBlockToPos(kFarGround);
    // The first block is about one second old here and goes after three, so two are in the air.
    EXPECT_EQ(field.LaunchedBlocks().size(), 2u);
}

TEST_F(LauncherTest, TheLaunchedBlockFliesToTheTargetAndIsGoneThreeSecondsLater) {
    field.Frame();
    const Engine::Ref<Block> thrown = Launcher().CurrentBlock();
    const Vector3 target(6.0f, 8.0f, -6.0f);  // in the open air: nothing stops it
    Launcher().PushBlockToPos(target);
    // The flight to the target takes one second wherever the target lies. The block then goes on
    // past it, and 3.02 s after the launch the reference reads as empty.
    field.Run(1.0);
    ASSERT_TRUE(thrown);
    EXPECT_LT(glm::length(thrown->GetTransform().Position() - target), 0.3f);
    field.Run(2.02);
    EXPECT_FALSE(thrown);
}

TEST_F(LauncherTest, TheNextWaitingBlockHasTheShapeThePreviewShowed) {
    field.Frame();
    for (int launch = 0; launch < 12; ++launch) {
        ASSERT_TRUE(Launcher().IsReady);
        // The shape is copied before the launch because the preview may show another one by the
        // time the reload ends. Chunk positions are compared, not references, since the waiting
        // block, the preview and the phantom are separate copies.
        const auto previewed = Testing::ShapeOf(*Launcher().PreviewBlock());
        EXPECT_EQ(Testing::ShapeOf(*Launcher().NextBlock()), previewed)
            << "the preview copies the next template";
        Launcher().PushBlockToPos(kFarGround);
        field.Run(1.02);
        EXPECT_EQ(Testing::ShapeOf(*Launcher().CurrentBlock()), previewed) << "launch " << launch;
        EXPECT_EQ(Testing::ShapeOf(*Launcher().PhantomBlock()), previewed);
    }
}

TEST_F(LauncherTest, ManyLaunchesLeaveOnePreviewAndOnePhantom) {
    field.Frame();
    for (int launch = 0; launch < 25; ++launch) {
        Launcher().PushBlockToPos(kFarGround);
        field.Run(1.02);
        ASSERT_EQ(BlocksUnder(Preview()).size(), 1u) << "launch " << launch;
        ASSERT_EQ(BlocksUnder(field.cross->GetTransform()).size(), 1u) << "launch " << launch;
        // At this check the latest blocks are 1.02, 2.04 and 3.06 s old, so the third should just
        // have gone. The limit of three leaves room for one that is late by a frame or so, yet
        // catches blocks that pile up.
        ASSERT_LE(field.LaunchedBlocks().size(), 3u)
            << "each launched block goes after three seconds";
    }
    // The last launch is then about four seconds old, so no thrown block should remain and the
    // count shows any leaked preview or phantom.
    field.Run(3.0);
    EXPECT_EQ(field.LiveBlocks().size(), 3u) << "waiting, preview and phantom";
    EXPECT_TRUE(field.Errors().empty());
}

TEST_F(LauncherTest, ReloadingWaitsWhileGameTimeStands) {
    field.Frame();
    Launcher().PushBlockToPos(kFarGround);
    world.GetTime().SetTimeScale(0.0f);
    // Three seconds of steps would cover the reload three times over if it ran on anything but
    // game time.
    field.Run(3.0);
    EXPECT_FALSE(Launcher().IsReady);
    world.GetTime().SetTimeScale(1.0f);
    field.Run(1.02);
    EXPECT_TRUE(Launcher().IsReady);
}

// A unit that comes down on the waiting block, as one jumping out of the wall or walking the
// road under the spawn point may: it passes through, and the block stays whole.
TEST_F(LauncherTest, AUnitThatTouchesTheWaitingBlockLeavesItWholeAndReadyToThrow) {
    field.Frame();
    const Engine::Ref<Block> waiting = Launcher().CurrentBlock();
    const Engine::Ref<Vitrok::Manikin> unit = world.Instantiate(
        *field.field.unitTemplate, Scenes::kPlayerSpawn + Vector3(0.0f, 1.0f, 0.0f),
        Engine::IdentityRotation());
    // Brain and tweens are switched off so that nothing else steers or holds the unit, and
    // movement is enabled so that it comes down by itself.
    unit->SetOwner(E_Owner::bot);
    unit->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
    world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
    unit->GetComponent<Vitrok::ManikinMovement>()->Enable();
    field.Run(1.5);
    // The unit starts one unit above the spawn point and must end more than one below it. Without
    // this check the test would also pass for a unit that never reached the block.
    ASSERT_LT(unit->GetTransform().Position().y, Scenes::kPlayerSpawn.y - 1.0f)
        << "it came down through the block";

    ASSERT_TRUE(waiting);
    EXPECT_EQ(Launcher().CurrentBlock(), waiting);
    // The reference to a destroyed chunk reads as empty, so a lost chunk would show up here.
    for (const auto& chunk : waiting->Chunks()) {
        EXPECT_TRUE(chunk) << "no chunk was knocked off";
    }
    Launcher().PushBlockToPos(kFarGround);
    EXPECT_EQ(field.LaunchedBlocks().size(), 1u);
    field.Run(1.02);
    EXPECT_TRUE(Launcher().IsReady);
    EXPECT_TRUE(field.Errors().empty()) << ::testing::PrintToString(field.Errors());
}

// The first round destroys the whole waiting block, the second a single chunk of it. Both count as
// a lost block: one frame later another block waits, and the phantom has been remade to its shape.
TEST_F(LauncherTest, AWaitingBlockThatIsGoneIsReplacedAtOnce) {
    field.Frame();
    for (const bool wholeBlock : {true, false}) {
        const Engine::Ref<Block> lost = Launcher().CurrentBlock();
        if (wholeBlock) {
            world.Destroy(lost->GetGameObject());
        } else {
            world.Destroy(lost->Chunks().front()->GetGameObject());
        }
        field.Frame();
        ASSERT_TRUE(Launcher().IsReady);
        const Engine::Ref<Block> replacement = Launcher().CurrentBlock();
        ASSERT_TRUE(replacement);
        EXPECT_NE(replacement, lost);
        EXPECT_EQ(Testing::ShapeOf(*Launcher().PhantomBlock()), Testing::ShapeOf(*replacement));
        Launcher().PushBlockToPos(kFarGround);
        EXPECT_FALSE(Launcher().IsReady) << "the replacement was thrown";
        field.Run(1.02);
        ASSERT_TRUE(Launcher().IsReady);
    }
    // Lost within the frame of a release: the release throws a replacement.
    world.Destroy(Launcher().CurrentBlock()->GetGameObject());
    // Counted now instead of assumed, because the blocks from the two rounds above, roughly one
    // and two seconds old, are still in the scene. No frame runs between the loss and the request,
    // so the request itself has to bring up the replacement.
    const std::size_t flying = field.LaunchedBlocks().size();
    Launcher().PushBlockToPos(kFarGround);
    EXPECT_FALSE(Launcher().IsReady);
    EXPECT_EQ(field.LaunchedBlocks().size(), flying + 1) << "the replacement flies";
    EXPECT_TRUE(field.Errors().empty()) << ::testing::PrintToString(field.Errors());
}

// ---- Configuration errors --------------------------------------------------------------------

struct BrokenLauncher {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* field;  // the reference left empty
    const char* message;
};

// GoogleTest finds this function through the argument's type, and PrintToStringParamName builds
// the test names from what it writes. Without it the struct would be printed as raw bytes, which
// do not make valid names.
void PrintTo(const BrokenLauncher& sample, std::ostream* out) {
    *out << sample.name;
}

class LauncherConfiguration : public LauncherTest,
                              public ::testing::WithParamInterface<BrokenLauncher> {};

// The broken launcher is built beside the player's working one, and both get their first frame
// together, which shows that the fault stays with the launcher that has it.
TEST_P(LauncherConfiguration, AMissingPartIsLoggedAndNothingIsLaunched) {
    const BrokenLauncher& sample = GetParam();
    Engine::GameObject& root = world.CreateObject("Broken");
    BlockLauncher& broken =
        Scenes::BuildLauncher(world, root.GetTransform(), E_Owner::bot, field.field.blocks,
                              Vector3(5, 2, 5), Vector3(7, 2, 5), nullptr);
    // References are filled in first and one is emptied afterwards. In the other order this call
    // could fill the emptied field again.
    Brennock::RefSystem::UpdateReferences(root, true);
    // The template list belongs to the pool component and not to the launcher, so it is emptied
    // there.
    if (std::string(sample.field) == "_blockTemplates") {
        Engine::SetRefs(*broken.GetComponent<Vitrok::BlockPool>(), "_blockTemplates", {});
    } else {
        Engine::SetRef(broken, sample.field, nullptr);
    }
    field.Frame();
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, sample.message), 1u)
        << ::testing::PrintToString(field.Errors());
    EXPECT_FALSE(broken.IsReady);
    broken.PushBlockToPos(kFarGround);
    field.Run(1.1);
    // Neither a request nor the time of a whole reload gets the launcher going. A missing preview
    // position alone is enough to keep it from becoming ready.
    EXPECT_FALSE(broken.IsReady);
    EXPECT_TRUE(Launcher().IsReady) << "the other launcher is not disturbed";
}

INSTANTIATE_TEST_SUITE_P(
    Parts, LauncherConfiguration,
    ::testing::Values(BrokenLauncher{"NoPool", "_pool",
                                     "has no block pool: put a BlockPool on its object or a child"},
                      BrokenLauncher{"EmptyPool", "_blockTemplates", "block templates of the pool"},
                      BrokenLauncher{"NoSpawn", "_spawnPosition",
                                     "has no spawn position: set '_spawnPosition'"},
                      BrokenLauncher{"NoPreview", "_previewPosition",
                                     "has no preview position: set '_previewPosition'"}),
    ::testing::PrintToStringParamName());

}  // namespace
