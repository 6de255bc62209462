/*
 * Follows the player's aim from a stick reading to a painted panel, checking the game against
 * ballistics worked out by hand. The stick gives a launch velocity, the velocity an arc of dots,
 * and the first thing the arc meets places the cross and may select a panel. Letting go launches
 * the waiting block at the cross, provided the launcher is ready. The fixture's helpers turn a
 * wanted point on the wall into a stick reading, and a dragged stick needs a frame before its
 * effect is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "blocks/Aiming.h"
#include "blocks/BlockChunk.h"
#include "blocks/Trajectory.h"
#include "engine/math/Math.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "scenes/Layers.h"
#include "scenes/Throwing.h"
#include "tests/blocks/ThrowingField.h"

namespace {

using Engine::Vector3;
using Testing::ThrowingField;

// The player's thrower as the game builds it, throwing from Scenes::kPlayerBase. The wall's
// panels are 2 apart with their centres at x = -3, -1, 1, 3 and y = 1.5, 3.5, 5.5 in the plane
// z = 0; the ground's top is y = 0.
constexpr float kForward = Scenes::kThrowSpeed;
constexpr float kSide = Scenes::kSideSpeed;
constexpr float kUp = Scenes::kUpSpeed;
// Has to agree with the gravity behind the game's arc, as the dots are compared to within 2e-3.
constexpr float kGravity = 9.81f;
constexpr float kDotOffset = Scenes::kDotInterval;

// The launch velocity for a stick reading, worked out by hand from the base's frame.
Vector3 Velocity(float h, float v) {
    // The stick changes only the sideways and upward speed. The forward speed is constant, so
    // every arc reaches the wall's plane after the same time.
    return {h * kSide, v * kUp, kForward};
}

Vector3 ArcAt(const Vector3& velocity, float t) {
    return Scenes::kPlayerBase + velocity * t - Vector3(0.0f, 0.5f * kGravity * t * t, 0.0f);
}

// The stick reading whose arc crosses the wall's plane at (x, y).
std::pair<float, float> StickFor(float x, float y) {
    // The time comes from the forward distance alone, and the drop of half g t squared is then
    // added back to find the upward speed. With t = 1 and a base 2 high, reaching y = 3.5 takes
    // 3.5 - 2 + 4.905 = 6.405. The sideways part takes the base to be at x = 0. The result may lie
    // beyond the stick's reach, which the callers check.
    const float t = -Scenes::kPlayerBase.z / kForward;
    const float vx = x / t;
    const float vy = (y - Scenes::kPlayerBase.y + 0.5f * kGravity * t * t) / t;
    return {vx / kSide, vy / kUp};
}

// The player throws squares: the chunk on the cross is the square's lower left one.
struct AimingTest : ::testing::Test {
    Engine::World world;
    ThrowingField field{world, {}, {ThrowingField::kSquare}};

    AimingTest() {
        field.AddPlayer();
        field.Frame();  // first frames: the launcher's blocks, the dots, the hidden joystick
    }

    void AimAt(float x, float y) {
        const auto [h, v] = StickFor(x, y);
        // The reading must lie inside the unit circle. A failed ASSERT leaves only this helper,
        // with the stick not moved.
        ASSERT_LT(std::hypot(h, v), 1.0f) << "the stick reaches (" << x << ", " << y << ")";
        field.Aim(h, v);
    }
    // Moves a stick that is already held, whereas AimAt also serves for a new press after a
    // release.
    void DragAt(float x, float y) {
        const auto [h, v] = StickFor(x, y);
        ASSERT_LT(std::hypot(h, v), 1.0f) << "the stick reaches (" << x << ", " << y << ")";
        field.DragTo(h, v);
        field.Frame();
    }
    // The arc counts as shown only when the component is enabled and the dots' parent is active in
    // the hierarchy.
    bool ArcShown() const {
        return field.trajectory->IsEnabled() && DotParent().ActiveInHierarchy();
    }
    Engine::GameObject& DotParent() const {
        return field.trajectory->Dots().front()->GetTransform().Parent()->GetGameObject();
    }
    Vector3 CrossAt() const { return field.cross->GetTransform().Position(); }
    const GlassPanel& Panel(int x, int y) const { return field.field.Panel(x, y); }
};

TEST_F(AimingTest, TheArcIsMadeOnceAndHiddenUntilTheStickIsHeld) {
    ASSERT_EQ(field.trajectory->Dots().size(), static_cast<std::size_t>(Scenes::kDotCount));
    EXPECT_EQ(DotParent().Name(), "<Dots>");
    EXPECT_EQ(DotParent().GetTransform().Parent(), &field.player->GetTransform());
    EXPECT_FALSE(ArcShown());
    EXPECT_FALSE(field.cross->ActiveSelf());
    EXPECT_TRUE(field.Errors().empty());
}

TEST_F(AimingTest, HoldingTheStickShowsDotsWhereABodyLaunchedFromTheBaseWouldBe) {
    // A copy of the list, compared at the end to show that the same dots are still in use.
    const auto dots = field.trajectory->Dots();
    field.Aim(0.0f, 0.0f);
    const std::vector<std::pair<float, float>> readings = {
        {0.0f, 0.0f}, {0.3f, 0.8f}, {-0.6f, -0.5f}};
    for (const auto& [h, v] : readings) {
        field.DragTo(h, v);
        field.Frame();
        ASSERT_TRUE(ArcShown());
        const Vector3 velocity = Velocity(h, v);
        EXPECT_LT(glm::length(field.aiming->Force() - velocity), 1e-4f);
        for (std::size_t k = 0; k < dots.size(); ++k) {
            // Dot 0 stands one interval after the launch, not at the base itself, hence k + 1.
            const Vector3 expected = ArcAt(velocity, kDotOffset * static_cast<float>(k + 1));
            ASSERT_LT(glm::length(dots[k]->GetTransform().Position() - expected), 2e-3f)
                << "dot " << k << " for stick (" << h << ", " << v << ")";
        }
    }
    EXPECT_EQ(field.trajectory->Dots(), dots) << "the dots are moved, never made again";
}

TEST_F(AimingTest, TheCrossSnapsToTheCentreOfTheFirstPanelTheArcMeets) {
    // Panel (1, 1) has its centre at x = -3 + 2 * 1 = -1 and y = 1.5 + 2 * 1 = 3.5, so this point
    // is 0.3 and 0.4 off it.
    AimAt(-1.3f, 3.1f);  // off the centre of panel (1, 1)
    ASSERT_TRUE(field.cross->ActiveSelf());
    EXPECT_EQ(CrossAt(), Panel(1, 1).GetTransform().Position());
    EXPECT_EQ(field.trajectory->SelectedPanel(), Engine::Ref<const GlassPanel>(&Panel(1, 1)));
    EXPECT_EQ(field.trajectory->GetCrossPosition(), Panel(1, 1).GetTransform().Position());

    DragAt(2.7f, 5.2f);
    EXPECT_EQ(CrossAt(), Panel(3, 2).GetTransform().Position());
    EXPECT_EQ(field.trajectory->SelectedPanel(), Engine::Ref<const GlassPanel>(&Panel(3, 2)))
        << "the first panel is deselected";
}

TEST_F(AimingTest, ElsewhereTheCrossGoesToTheHitPointAndNoPanelIsSelected) {
    AimAt(-1.0f, 3.5f);
    ASSERT_TRUE(field.trajectory->SelectedPanel());
    field.DragTo(0.0f, -1.0f);  // full down: it falls short of the wall
    field.Frame();

    // Where the line between the two dots around the ground's top meets it.
    const Vector3 velocity = Velocity(0.0f, -1.0f);
    std::optional<Vector3> expected;
    for (int k = 1; k < Scenes::kDotCount && !expected; ++k) {
        const Vector3 a = ArcAt(velocity, kDotOffset * static_cast<float>(k));
        const Vector3 b = ArcAt(velocity, kDotOffset * static_cast<float>(k + 1));
        if (b.y <= 0.0f) {
            // The crossing lies on the straight line between the dots, not on the curve. With a.y
            // = 0.3 and b.y = -0.1 it is 0.3 / 0.4 = 0.75 of the way from a to b.
            expected = a + (b - a) * (a.y / (a.y - b.y));
        }
    }
    ASSERT_TRUE(expected);
    ASSERT_TRUE(field.cross->ActiveSelf());
    EXPECT_LT(glm::length(CrossAt() - *expected), 0.02f);
    EXPECT_FALSE(field.trajectory->SelectedPanel());
    EXPECT_LT(glm::length(field.trajectory->GetCrossPosition() - *expected), 0.02f);
}

TEST_F(AimingTest, AnArcThatMeetsNothingHidesTheCrossWhichKeepsItsLastPlace) {
    // Narrows the casts to the glass, so an arc that falls on the ground meets nothing.
    Engine::SetField(*field.trajectory, "_castLayer", Scenes::Mask(Scenes::kGlass));
    AimAt(1.0f, 1.5f);
    ASSERT_TRUE(field.cross->ActiveSelf());
    field.DragTo(0.0f, -1.0f);  // into the ground, which these casts do not see
    field.Frame();
    EXPECT_FALSE(field.cross->ActiveSelf());
    EXPECT_FALSE(field.trajectory->SelectedPanel());
    EXPECT_EQ(CrossAt(), Panel(2, 0).GetTransform().Position());

    const Engine::Ref<Vitrok::Block> waiting = field.launcher->CurrentBlock();
    field.Release();
    field.Frame();
    ASSERT_EQ(field.LaunchedBlocks().size(), 1u);
    // The flight lasts about a second, so the block is now just short of its target; the 0.2
    // seconds below carry it into the glass.
    field.Run(0.98);
    EXPECT_LT(
        glm::length(waiting->GetTransform().Position() - Panel(2, 0).GetTransform().Position()),
        0.5f)
        << "the launch goes where the cross was last";
    field.Run(0.2);
    EXPECT_EQ(Panel(2, 0).Owner(), E_Owner::player);
}

TEST_F(AimingTest, ReleasingLaunchesTheWaitingBlockAtTheCrossAndItPaintsThatPanel) {
    std::vector<const GlassPanel*> painted;
    // The returned handle is kept for the whole test, and painted is declared before it because
    // the callback writes to it by reference.
    auto listening = Vitrok::BlockChunk::OnPainPanel.Listen(
        [&](GlassPanel& panel) { painted.push_back(&panel); });
    AimAt(-1.0f, 3.5f);
    const Engine::Ref<Vitrok::Block> waiting = field.launcher->CurrentBlock();
    field.Release();
    field.Frame();
    EXPECT_FALSE(field.launcher->IsReady);
    ASSERT_EQ(field.LaunchedBlocks().size(), 1u);
    EXPECT_EQ(field.LaunchedBlocks().front(), waiting);
    EXPECT_FALSE(ArcShown()) << "the arc goes once the finger is up";
    EXPECT_FALSE(field.cross->ActiveSelf());
    EXPECT_FALSE(field.trajectory->SelectedPanel());

    field.Run(0.98);
    EXPECT_LT(
        glm::length(waiting->GetTransform().Position() - Panel(1, 1).GetTransform().Position()),
        0.5f)
        << "it comes down on the panel's centre";
    field.Run(0.2);
    EXPECT_EQ(Panel(1, 1).Owner(), E_Owner::player);
    // Searches the list instead of comparing it whole, since the square's other chunks can paint
    // panels too.
    EXPECT_NE(std::find(painted.begin(), painted.end(), &Panel(1, 1)), painted.end());
}

TEST_F(AimingTest, APressWhileReloadingShowsTheArcOnceTheLauncherIsReady) {
    AimAt(1.0f, 3.5f);
    field.Release();
    field.Frame();
    field.Aim(0.0f, 0.5f);
    EXPECT_FALSE(ArcShown()) << "the launcher reloads";
    EXPECT_FALSE(field.cross->ActiveSelf());
    // The two runs bracket the reload: it is still going after 0.9 seconds and over by about 1.02.
    field.Run(0.9);
    EXPECT_FALSE(ArcShown());
    field.Run(0.12);
    ASSERT_TRUE(field.launcher->IsReady);
    EXPECT_TRUE(ArcShown()) << "without a new press";
    EXPECT_TRUE(field.cross->ActiveSelf());
}

TEST_F(AimingTest, AReleaseWhileReloadingLaunchesNothingAndStillHidesTheArc) {
    AimAt(3.0f, 3.5f);
    field.Release();
    field.Frame();
    AimAt(-3.0f, 3.5f);
    field.Release();
    field.Frame();
    EXPECT_EQ(field.LaunchedBlocks().size(), 1u);
    EXPECT_FALSE(ArcShown());
    // Longer than the reload, so a release kept for later would have launched a second block by
    // now.
    field.Run(1.2);
    EXPECT_EQ(field.LaunchedBlocks().size(), 1u) << "the dropped release is not kept for later";
    EXPECT_EQ(Panel(3, 1).Owner(), E_Owner::player);
    EXPECT_EQ(Panel(0, 1).Owner(), E_Owner::neutral);
}

TEST_F(AimingTest, HorizontalInputIsKeptWithinTheBorders) {
    Engine::SetField(*field.aiming, "_rightBorder", 0.5f);
    Engine::SetField(*field.aiming, "_leftBorder", -0.25f);
    struct Case {
        float input;
        float clamped;
    };
    field.Aim(0.0f, 0.0f);
    // The samples lie above the right border, exactly on it, below the left one and between the
    // two. The vertical 0.3 must come through unchanged.
    for (const Case sample :
         {Case{0.9f, 0.5f}, Case{0.5f, 0.5f}, Case{-0.9f, -0.25f}, Case{0.1f, 0.1f}}) {
        field.DragTo(sample.input, 0.3f);
        field.Frame();
        EXPECT_LT(glm::length(field.aiming->Force() - Velocity(sample.clamped, 0.3f)), 1e-4f)
            << sample.input;
    }
}

TEST_F(AimingTest, BordersSetTheWrongWayRoundGiveTheUpperBorder) {
    Engine::SetField(*field.aiming, "_leftBorder", 0.5f);
    Engine::SetField(*field.aiming, "_rightBorder", -0.5f);
    field.Aim(-0.9f, 0.0f);
    // Raising -0.9 to the lower border 0.5 and then capping it at the upper border -0.5 gives
    // -0.5. An input of 0 takes the same path to the same value.
    EXPECT_LT(glm::length(field.aiming->Force() - Velocity(-0.5f, 0.0f)), 1e-4f);
    field.DragTo(0.0f, 0.0f);
    field.Frame();
    EXPECT_LT(glm::length(field.aiming->Force() - Velocity(-0.5f, 0.0f)), 1e-4f);
}

TEST_F(AimingTest, TheAimFollowsTheBasesFrame) {
    Engine::Transform& base = *field.player->GetTransform().Find("Aim Base");
    base.SetLocalEulerAngles(Vector3(0.0f, 90.0f, 0.0f));  // forward is +x, right is -z
    field.Aim(0.5f, 0.25f);
    // With the base turned, the forward speed lies along +x, and half a stick to the right becomes
    // half the side speed along -z; up is unaffected.
    EXPECT_LT(glm::length(field.aiming->Force() - Vector3(kForward, 0.25f * kUp, -0.5f * kSide)),
              1e-4f);
}

}  // namespace
