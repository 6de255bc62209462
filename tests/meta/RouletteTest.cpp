/*
 * Spins a wheel of coloured points under a fixed arrow and checks which colour the player ends up
 * with. Spin() only starts the motion; the world's steps carry it on, and when it ends the point
 * nearest to the arrow gives its ManikinColor to the player's entry in the OwnerPool. The tests
 * therefore step past the end of the spin before they look at the colour, or stop short of it to
 * see that nothing has changed yet. The last test wires the roulette by hand to show which points
 * it takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/INeedReference.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/Battlefield.h"
#include "wall/ColorRoulette.h"

namespace {

using Engine::Color;
using Engine::Vector3;
using Vitrok::ColorPoint;
using Vitrok::ColorRoulette;

constexpr float kFrame = 1.0f / 60.0f;

// Eight points on a wheel of radius 1 in the xy plane, point i at 90° + 45° × i (point 0 at the
// top), each with a colour of its own; the arrow sits above the top.
struct RouletteTest : ::testing::Test {
    RouletteTest() {
        world.GetLog().SetSink({});
        world.LoadScene([this](Engine::World& built) {
            Engine::GameObject& services = built.CreateObject("Services");
            // The player starts with kPlayerColor, which later serves as the sign that no point
            // has been chosen.
            owners = &services.AddComponent<OwnerPool>();
            Engine::SetField(*owners, "Owners",
                             std::vector<Owner>{{E_Owner::player, Testing::kPlayerColor},
                                                {E_Owner::bot, Testing::kBotColor}});
            Engine::GameObject& wheelObject = built.CreateObject("Roulette");
            wheel = &wheelObject.GetTransform();
            roulette = &wheelObject.AddComponent<ColorRoulette>();
            for (int i = 0; i < 8; ++i) {
                // A point is a child of the wheel, so its local position turns with it. The arrow
                // below has no parent and stays at (0, 1.3, 0) during a spin.
                Engine::GameObject& point = built.CreateObject("Point " + std::to_string(i), wheel);
                const float angle = glm::radians(90.0f + 45.0f * static_cast<float>(i));
                point.GetTransform().SetLocalPosition(Vector3(std::cos(angle), std::sin(angle), 0));
                point.AddComponent<ColorPoint>().ManikinColor = ColourOf(i);
            }
            Engine::GameObject& arrow = built.CreateObject("Arrow");
            arrow.GetTransform().SetPosition(Vector3(0, 1.3f, 0));
            Engine::SetRef(*roulette, "_arrow", arrow.GetTransform());
            // Called once the points are in the tree, since the roulette's list of points is
            // gathered at this moment; the arrow was set by hand above.
            Brennock::RefSystem::UpdateSceneReferences(built);
        });
    }

    // Red alone differs, from 0.0 for point 0 to 0.7 for point 7, so a colour tells which point
    // won.
    static Color ColourOf(int i) { return Color{0.1f * static_cast<float>(i), 0.5f, 0.5f, 1.0f}; }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kFrame);
        }
    }

    Color PlayerColour() const { return owners->GetColor(E_Owner::player); }

    Engine::World world;
    OwnerPool* owners = nullptr;
    Engine::Transform* wheel = nullptr;
    ColorRoulette* roulette = nullptr;
};

// A spin turns the wheel by −323.5°, which leaves it 36.5° further round than it was. After k
// spins the point at 90° + 45° × i sits at 90° + 45° × i + 36.5° × k, and the one nearest to
// the top wins: 36.5° favours point 7 (8.5° off), 73° point 6 (17°), 109.5° point 6 (19.5°),
// 146° point 5 (11°).
TEST_F(RouletteTest, SpinsRepeatTheSameAngleSoTheColoursFollowAFixedSequence) {
    world.GetTime().SetTimeScale(0.0f);  // the battle is paused
    for (int expected : {7, 6, 6, 5}) {
        roulette->Spin();
        // 61 frames are 61/60, about 1.017 seconds, just enough to pass the end of a one-second
        // spin. The wheel turns although the time scale is 0, so the spin must not depend on
        // scaled time.
        Frames(61);
        EXPECT_EQ(PlayerColour(), ColourOf(expected)) << "point " << expected;
    }
    // 4 × 36.5° = 146°. Adding 360 before the fmod brings a negative angle such as -214° to the
    // same 146°.
    EXPECT_NEAR(std::fmod(wheel->EulerAngles().z + 360.0f, 360.0f), 146.0f, 0.01f);
    EXPECT_EQ(world.GetTime().Now(), 0.0) << "no game time went by";
}

TEST_F(RouletteTest, TheWheelTravelsTheLongWayRoundInItsSpinTime) {
    int changes = 0;
    auto listening = OwnerPool::OnColorChange.Listen([&] { ++changes; });
    roulette->Spin();
    // Half a second. One frame turns the wheel by 323.5 / 60, about 5.4°, which the tolerance of
    // 6° below covers.
    Frames(30);
    // Half of −323.5° is −161.75°, that is 198.25°; the short way would be 18.25°.
    EXPECT_NEAR(wheel->EulerAngles().z, 198.25f, 6.0f) << "within a frame of the half";
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(PlayerColour(), Testing::kPlayerColor);
    // 30 + 31 = 61 frames in all, so the spin ends within these and the colour changes once, at
    // the end.
    Frames(31);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(owners->GetColor(E_Owner::bot), Testing::kBotColor) << "only the player's colour";
}

TEST_F(RouletteTest, HidingTheWheelMidSpinStopsItWithoutAColour) {
    roulette->Spin();
    Frames(20);
    const float stoppedAt = wheel->EulerAngles().z;
    roulette->GetGameObject().SetActive(false);
    // 20 + 60 frames would be well past the end of the spin, so a spin that was merely delayed
    // would show here.
    Frames(60);
    EXPECT_EQ(wheel->EulerAngles().z, stoppedAt);
    EXPECT_EQ(PlayerColour(), Testing::kPlayerColor);
}

TEST_F(RouletteTest, PointsAtTheSameDistanceLeaveTheColourOfTheEarlierOne) {
    // On the wheel's axis the arrow is as far from every point as from any other.
    Engine::FieldOf<Engine::Ref<Engine::Transform>>(*roulette, "_arrow")
        ->SetPosition(Vector3(0, 0, 2));
    // Every point is √5, about 2.24, from the arrow. With the arrow at the top point 7 would win
    // after one spin, so the colour of point 0 can only come from the tie.
    roulette->Spin();
    Frames(61);
    EXPECT_EQ(PlayerColour(), ColourOf(0));
}

// Builds its own scene instead of using the fixture, because it needs a roulette whose references
// are not yet filled and a wheel with a single, hidden point.
TEST(RouletteWiringTest, TakesTheActivePointsOfItsTreeAndNeedsOneToChoose) {
    Engine::World world;
    world.GetLog().SetSink({});
    ColorRoulette* roulette = nullptr;
    OwnerPool* owners = nullptr;
    Engine::GameObject* onlyPoint = nullptr;
    world.LoadScene([&](Engine::World& built) {
        owners = &built.CreateObject("Services").AddComponent<OwnerPool>();
        Engine::SetField(*owners, "Owners",
                         std::vector<Owner>{{E_Owner::player, Testing::kPlayerColor}});
        Engine::GameObject& wheel = built.CreateObject("Roulette");
        roulette = &wheel.AddComponent<ColorRoulette>();
        onlyPoint = &built.CreateObject("Hidden Point", &wheel.GetTransform());
        onlyPoint->AddComponent<ColorPoint>().ManikinColor = Color{0, 1, 0, 1};
        onlyPoint->SetActive(false);
        Engine::SetRef(*roulette, "_arrow", built.CreateObject("Arrow").GetTransform());
    });
    // With false the owner pool is left unset; the call with true finds it. The hidden point is
    // left out of the list even then.
    roulette->UpdateReferences(false);
    EXPECT_FALSE(Engine::FieldOf<Engine::Ref<OwnerPool>>(*roulette, "_ownerPool"));
    roulette->UpdateReferences(true);
    EXPECT_EQ(Engine::FieldOf<Engine::Ref<OwnerPool>>(*roulette, "_ownerPool").Get(), owners);
    EXPECT_TRUE(
        (Engine::FieldOf<std::vector<Engine::Ref<ColorPoint>>>(*roulette, "_points").empty()));

    // A spin without points still runs its course: it logs one error and leaves the player's
    // colour alone.
    roulette->Spin();
    for (int i = 0; i < 61; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "ColorRoulette has no ColorPoint"), 1u);
    EXPECT_EQ(owners->GetColor(E_Owner::player), Testing::kPlayerColor);

    // The list is gathered by UpdateReferences(true), so that call is repeated after the point is
    // shown. Being the only one, the point wins at whatever angle the wheel stops.
    onlyPoint->SetActive(true);
    roulette->UpdateReferences(true);
    roulette->Spin();
    for (int i = 0; i < 61; ++i) {
        world.Step(kFrame);
    }
    EXPECT_EQ(owners->GetColor(E_Owner::player), (Color{0, 1, 0, 1}));
}

}  // namespace
