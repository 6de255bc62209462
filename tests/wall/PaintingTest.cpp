/*
 * Follows blocks to their end: painting panels in flight, shattering on the ground, hitting units
 * as debris, expiring, or standing as a phantom. A launched block is copied, given a side with
 * Init and then pushed towards a point; its chunks are used up by the panels they enter. The tests
 * build their own battlefields in the fixture's world, some with the wall far off or the towers
 * left out, and run time in pieces to look at chosen moments.
 */
#include <gtest/gtest.h>

#include "blocks/Block.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "tests/support/Battlefield.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"

namespace {

using Engine::Vector3;
using Testing::Battlefield;
using Testing::BattlefieldOptions;
using Vitrok::Block;

// Four chunks, two by two. Grown, a block lays its chunks one to a cell of the game's wall, whose
// panels lie closer than the battlefield's; here too each chunk lands inside one panel: the one
// aimed at, and the panels to its right, above it and above to the right.
constexpr int kSquare = 1;

struct PaintingTest : ::testing::Test {
    Engine::World world;

    // A block of `shape` copied at `from` as a launcher does, launched for `side` at `to`.
    static Engine::Ref<Block> Throw(Battlefield& field, int shape, E_Owner side, Vector3 from, Vector3 to) {
        const Engine::Ref<Block> block =
            field.world.Instantiate(*field.blocks.at(static_cast<std::size_t>(shape)), from, Engine::IdentityRotation());
        field.world.Step(0.02f);
        block->Init(side);
        // The push starts from the block's position after the step, not from the one it was copied
        // to. The side is set first, because the chunks paint for it when they meet a panel.
        block->PushToPos(block->GetTransform().Position(), to);
        return block;
    }

    // A unit of `side` standing still on the ground with its physics on.
    static Vitrok::Manikin& StandingUnit(Battlefield& field, E_Owner side, Vector3 at) {
        const Engine::Ref<Vitrok::Manikin> unit = field.world.Instantiate(*field.unitTemplate, at, Engine::IdentityRotation());
        unit->SetOwner(side);
        // No brain and no jump out of a panel: it just stands.
        unit->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
        field.world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
        unit->GetComponent<Vitrok::ManikinMovement>()->Enable();
        return *unit;
    }
};

TEST_F(PaintingTest, ALaunchedBlockFliesItsArcAndItsChunksPaintThePanelTheyEnter) {
    // The top row: the square's upper chunks pass over the wall.
    Battlefield field(world, {.board = {4, 2}});
    int painted = 0;
    // The event belongs to the class, so a panel painted by any chunk is counted.
    auto listening = Vitrok::BlockChunk::OnPainPanel.Listen([&](GlassPanel&) { ++painted; });
    const GlassPanel& target = field.Panel(1, 1);
    const Vector3 from(0, 1, -8);
    const Engine::Ref<Block> block =
        Throw(field, kSquare, E_Owner::player, from, target.GetTransform().Position());

    field.Run(0.5);
    const Vector3 middle = block->GetTransform().Position();
    // Halfway along a straight flight the block would be at the mean of the two heights; the arc
    // has to lift it more than 2 above that.
    EXPECT_GT(middle.y, (from.y + target.GetTransform().Position().y) * 0.5f + 2.0f)
        << "it rises on a jump arc";
    EXPECT_GT(block->GetTransform().LocalScale().x, 1.3f) << "and grows on the way";
    field.Run(0.6);
    EXPECT_EQ(target.Owner(), E_Owner::player);
    // The square is two chunks wide, so aiming at column 1 paints columns 1 and 2.
    EXPECT_EQ(field.Panel(2, 1).Owner(), E_Owner::player);
    EXPECT_EQ(painted, 2) << "two panels changed side, once each";
    EXPECT_EQ(field.Panel(0, 1).Owner(), E_Owner::neutral);
    EXPECT_EQ(field.Panel(3, 1).Owner(), E_Owner::neutral);
    EXPECT_EQ(field.Panel(1, 0).Owner(), E_Owner::neutral);
    // The list keeps its slots, and a used-up chunk leaves an empty reference in its own. Entries
    // 0 and 1 are the lower pair.
    const auto& chunks = block->Chunks();
    EXPECT_FALSE(chunks[0]) << "every chunk that touched a panel was used up";
    EXPECT_FALSE(chunks[1]);
}

TEST_F(PaintingTest, ChunksEnteringAnOwnedOrBrokenPanelAreUsedUpAndPaintNothing) {
    Battlefield field(world, {.board = {4, 2}});
    field.Panel(1, 1).SetOwner(E_Owner::player);
    field.Panel(2, 1).SetBroke();
    int painted = 0;
    auto listening = Vitrok::BlockChunk::OnPainPanel.Listen([&](GlassPanel&) { ++painted; });
    // Its lower left chunk meets the panel its side owns, its lower right one the broken panel.
    const Engine::Ref<Block> block = Throw(field, kSquare, E_Owner::player, Vector3(-1, 1, -8),
                                           field.Panel(1, 1).GetTransform().Position());
    field.Run(1.1);
    EXPECT_EQ(painted, 0);
    EXPECT_EQ(field.Panel(2, 1).Owner(), E_Owner::neutral);
    EXPECT_FALSE(block->Chunks()[0]);
    EXPECT_FALSE(block->Chunks()[1]);
}

TEST_F(PaintingTest, ABlockThatStrikesTheGroundShattersOnceIntoDebris) {
    Battlefield field(world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}, .towers = false});
    world.GetRandom().Seed(3);
    const Engine::Ref<Block> block = Throw(field, 3, E_Owner::player, Vector3(0, 1, 0), Vector3(4, 3, 10));
    Engine::Rigidbody& firstChunk = *block->Chunks().front()->GetComponent<Engine::Rigidbody>();
    // Chunks are kinematic while the block flies, so losing that marks the shattering. The limit
    // of 3 seconds ends the wait if it never happens.
    while (firstChunk.IsKinematic() && world.GetTime().Now() < 3.0) {
        world.Step(0.02f);
    }
    ASSERT_FALSE(firstChunk.IsKinematic()) << "the block reached the ground and shattered";
    EXPECT_FALSE(block->GetComponent<Engine::BoxCollider>()->Enabled()) << "it shatters only once";
    for (const auto& chunk : block->Chunks()) {
        const Vector3 velocity = chunk->GetComponent<Engine::Rigidbody>()->Velocity();
        // The expected velocity is the launch offset with its height replaced by 0.5, times a
        // factor from 1 to 1.5. The factor is worked out from x and has to fit y and z too: at 1.2
        // the chunk moves at (4.8, 0.6, 12).
        const float factor = velocity.x / 4.0f;
        EXPECT_GE(factor, 1.0f);
        EXPECT_LE(factor, 1.5f);
        EXPECT_NEAR(velocity.y, 0.5f * factor, 1e-3);
        EXPECT_NEAR(velocity.z, 10.0f * factor, 1e-3);
        EXPECT_FALSE(chunk->GetComponent<Engine::Collider>()->IsTrigger()) << "debris collides as a solid";
    }
}

TEST_F(PaintingTest, DebrisHitsUnitsOfOtherSidesForAHundredAndSparesItsOwn) {
    Battlefield field(world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}});
    Vitrok::Manikin& enemy = StandingUnit(field, E_Owner::bot, Vector3(-3, 0, 0));
    Vitrok::Manikin& neutral = StandingUnit(field, E_Owner::neutral, Vector3(0, 0, 0));
    Vitrok::Manikin& friendly = StandingUnit(field, E_Owner::player, Vector3(3, 0, 0));
    field.Run(0.2);
    for (Vitrok::Manikin* unit : {&enemy, &neutral, &friendly}) {
        const Engine::Ref<Block> block = world.Instantiate(*field.blocks.at(kSquare),
                                                           unit->GetTransform().Position() + Vector3(0, 2.5f, 0),
                                                           Engine::IdentityRotation());
        world.Step(0.02f);
        block->Init(E_Owner::player);
        for (const auto& chunk : block->Chunks()) {
            // Detach turns the chunks into debris without a launch. At 12 per second downward they
            // cover the 2.5 to the unit's position in about 0.2 seconds, within the run below.
            chunk->Detach(Vector3(0, -12, 0));
        }
    }
    // Dead units are removed two seconds after dying, so this short run leaves the references
    // valid for the checks.
    field.Run(0.5);
    EXPECT_EQ(enemy.GetComponent<Vitrok::ManikinStats>()->Health(), 0);
    EXPECT_TRUE(enemy._animator->GetBool("Died"));
    EXPECT_EQ(neutral.GetComponent<Vitrok::ManikinStats>()->Health(), 0) << "neutral counts as another side";
    EXPECT_EQ(friendly.GetComponent<Vitrok::ManikinStats>()->Health(), 3);
}

TEST_F(PaintingTest, ALaunchedBlockIsGoneThreeSecondsAfterLaunchWithItsChunks) {
    Battlefield field(world, {.board = {1, 1}, .wallOrigin = {40, 1.5f, 0}, .towers = false});
    const Engine::Ref<Block> block = Throw(field, kSquare, E_Owner::bot, Vector3(0, 5, 0), Vector3(0, 5, 3));
    // A copy of the reference, so it can still be asked after the block and its list are
    // destroyed.
    const auto chunk = block->Chunks().front();
    // Throw steps before launching, so the time counts from the push: the block is there at 2.96
    // seconds and gone at 3.
    field.Run(2.96);
    EXPECT_TRUE(block);
    field.Run(0.04);
    EXPECT_FALSE(block);
    EXPECT_FALSE(chunk);
}

TEST_F(PaintingTest, PhantomChunksAreHalfTransparentAndTouchNothing) {
    Battlefield field(world, {.board = {1, 1}, .towers = false});
    // The phantom stands right at a panel, where the chunks of a launched block would paint.
    const Engine::Ref<Block> phantom = world.Instantiate(*field.blocks.at(kSquare), field.Panel(0, 0).GetTransform().Position(),
                                                         Engine::IdentityRotation());
    phantom->InitPhantom(E_Owner::player);
    field.Run(0.2);
    // A phantom has its scale of 2 without flying, while a launched block grows on the way.
    EXPECT_FLOAT_EQ(phantom->GetTransform().LocalScale().x, 2.0f);
    for (const auto& chunk : phantom->Chunks()) {
        const auto renderer = chunk->GetComponent<Engine::Renderer>();
        EXPECT_FLOAT_EQ(renderer->OwnMaterial().GetColor("_BaseColor").a, 0.5f);
        // With its collider off a chunk enters nothing, which is why the chunks survive and the
        // panel stays neutral.
        EXPECT_FALSE(chunk->GetComponent<Engine::Collider>()->Enabled());
        EXPECT_TRUE(chunk);
    }
    EXPECT_EQ(field.Panel(0, 0).Owner(), E_Owner::neutral);
}

}  // namespace
