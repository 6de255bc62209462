/*
 * Paints the panels of small walls and checks what the wall answers: which lines clear, when units
 * come out, what coins and vibrations follow, and what a reset leaves. A test builds a Battlefield
 * on the fixture's world, paints cells through it, then steps game time. A clearing handles its
 * first panel inside the completing paint and the others in later steps, so expected times count
 * from that paint, and a unit count read without stepping covers just the first panel of each
 * line.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/Battlefield.h"
#include "units/Manikin.h"

namespace {

using Testing::Battlefield;
using Testing::BattlefieldOptions;

struct WallTest : ::testing::Test {
    Engine::World world;

    // Game times, from the completing paint, at which each unit appeared, stepping in 0.01 s.
    static std::vector<double> SpawnTimes(Battlefield& field, double seconds) {
        std::vector<double> times;
        // Call this right after the completing paint: the zero point is the clock at entry, so a
        // step in between would shift the times.
        const double start = field.world.GetTime().Now();
        std::size_t seen = 0;
        const auto note = [&] {
            for (; seen < field.wall->SpawnedUnits().size(); ++seen) {
                times.push_back(field.world.GetTime().FrameTime() - start);
            }
        };
        // Units spawned by the paint itself are recorded before the first step, which gives the
        // leading 0.0.
        note();
        // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient a hair under
        // 50 still gives 50 frames.
        for (int frame = 0; frame < static_cast<int>(seconds / 0.01 + 0.5); ++frame) {
            field.world.Step(0.01f);
            note();
        }
        return times;
    }

    // Paints left to right; the default skip of -1 matches no x, so the whole row is painted.
    static void PaintRow(Battlefield& field, int y, E_Owner side, int skip = -1) {
        for (int x = 0; x < field.wall->BoardSize().x; ++x) {
            if (x != skip) {
                field.Paint(x, y, side);
            }
        }
    }
};

// Pointwise compares lengths too, so a missing or surplus unit also fails.
auto NearTimes(std::vector<double> expected) {
    return ::testing::Pointwise(::testing::DoubleNear(1e-4), std::move(expected));
}

TEST_F(WallTest, RowClearsPanelByPanelAtATenthOfASecondAndOnlyWhenFull) {
    Battlefield field(world, {.board = {4, 3}});
    PaintRow(field, 0, E_Owner::player, 3);
    EXPECT_TRUE(field.wall->SpawnedUnits().empty()) << "three of four do not clear";
    field.Paint(3, 0, E_Owner::player);
    EXPECT_THAT(SpawnTimes(field, 0.5), NearTimes(std::vector<double>{0.0, 0.1, 0.2, 0.3}));
    for (int x = 0; x < 4; ++x) {
        EXPECT_TRUE(field.Panel(x, 0).IsBroken());
        EXPECT_EQ(field.Panel(x, 0).Owner(), E_Owner::neutral);
    }
    EXPECT_FALSE(field.Panel(0, 1).IsBroken()) << "only the completed row clears";
    EXPECT_EQ(field.stats->EarnedCoins, 4);
    EXPECT_EQ(world.GetDevice().VibrationRequests(), (std::vector<int>{70}));
}

TEST_F(WallTest, BonusPanelsYieldExtraUnitsWithAnExtraStepEach) {
    Battlefield field(world, {.board = {4, 2}});
    // The chance takes effect when the panel is restored, so it is set first and Restore then
    // makes the roll, certain at 1.
    Engine::SetField(field.Panel(1, 0), "_doubleChanse", 1.0f);
    field.Panel(1, 0).Restore();
    Engine::SetField(field.Panel(2, 0), "_tripleChanse", 1.0f);
    field.Panel(2, 0).Restore();
    ASSERT_TRUE(field.Panel(1, 0).IsDoubled());
    ASSERT_TRUE(field.Panel(2, 0).IsTripled());
    PaintRow(field, 0, E_Owner::player);
    // The panels yield 1, 2, 3 and 1 units: the doubled one takes 0.1 and 0.2, the tripled one 0.3
    // to 0.5, which pushes the last panel from 0.3 to 0.6.
    EXPECT_THAT(SpawnTimes(field, 1.0), NearTimes(std::vector<double>{0.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6}));
    EXPECT_EQ(field.stats->EarnedCoins, 7) << "one coin per player unit, bonus units included";
}

TEST_F(WallTest, ColumnClearsBottomToTopAtAQuarterSecond) {
    Battlefield field(world, {.board = {2, 3}});
    // Painted from the top down, against the clearing order, so the order of the units cannot come
    // from the order of painting. Column 0 stays unpainted, so no row completes.
    field.Paint(1, 2, E_Owner::bot);
    field.Paint(1, 1, E_Owner::bot);
    field.Paint(1, 0, E_Owner::bot);
    const std::vector<double> times = SpawnTimes(field, 1.0);
    EXPECT_THAT(times, NearTimes(std::vector<double>{0.0, 0.25, 0.5}));
    const auto& units = field.wall->SpawnedUnits();
    ASSERT_EQ(units.size(), 3u);
    EXPECT_LT(units[0]->GetTransform().Position().y, 2.5f) << "the first unit comes from the bottom panel";
    EXPECT_EQ(field.stats->EarnedCoins, 0) << "bot units earn nothing";
    EXPECT_EQ(world.GetDevice().VibrationRequests(), (std::vector<int>{100}));
}

TEST_F(WallTest, OnePaintCanCompleteARowAndAColumnWhichShareAPanel) {
    Battlefield field(world, {.board = {3, 3}, .vibration = false});
    field.Paint(1, 0, E_Owner::player);
    field.Paint(2, 0, E_Owner::player);
    field.Paint(0, 1, E_Owner::player);
    field.Paint(0, 2, E_Owner::player);
    // This cell is the last gap in both row 0 and column 0.
    field.Paint(0, 0, E_Owner::player);
    // A reference, because the same name is read again after the run and must show the units added
    // since.
    const auto& units = field.wall->SpawnedUnits();
    ASSERT_EQ(units.size(), 2u) << "both lines start at once, the row first";
    EXPECT_EQ(units[0]->Owner, E_Owner::player);
    EXPECT_EQ(units[1]->Owner, E_Owner::neutral) << "the column's visit finds the shared panel reset";
    field.Run(1.0);
    EXPECT_EQ(units.size(), 6u) << "three from the row, three from the column";
    EXPECT_EQ(field.stats->EarnedCoins, 5) << "the neutral unit earns nothing";
    EXPECT_TRUE(world.GetDevice().VibrationRequests().empty()) << "vibration is off";
}

TEST_F(WallTest, OneByOneWallClearsItsOnlyPanelAsARowAndAColumn) {
    Battlefield field(world, {.board = {1, 1}});
    field.Paint(0, 0, E_Owner::bot);
    // No step is needed: the first panel of each line is handled within the paint, and here it is
    // the whole line.
    EXPECT_EQ(field.wall->SpawnedUnits().size(), 2u);
    EXPECT_EQ(world.GetDevice().VibrationRequests(), (std::vector<int>{70, 100}));
}

TEST_F(WallTest, RepaintingWithTheSameSideRaisesNoEventAndClearsNothing) {
    Battlefield field(world, {.board = {2, 2}});
    field.Paint(0, 0, E_Owner::player);
    int raised = 0;
    auto listening = Vitrok::BlockChunk::OnPainPanel.Listen([&](GlassPanel&) { ++raised; });
    field.Paint(0, 0, E_Owner::player);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(field.wall->SpawnedUnits().empty());
}

TEST_F(WallTest, ShatteredPanelsMendWithAFreshBonusRoll) {
    Battlefield field(world, {.board = {2, 2}});
    PaintRow(field, 0, E_Owner::player);
    field.Run(0.1);
    // Set while the panel lies broken, so finding it doubled later shows that the roll happens at
    // mending.
    Engine::SetField(field.Panel(0, 0), "_doubleChanse", 1.0f);
    // Brings the time since the completing paint to 3.0 s: panel 0 shattered at 0.0 and is due,
    // panel 1 shattered at 0.1 and is due at 3.1.
    field.Run(2.9);
    EXPECT_FALSE(field.Panel(0, 0).IsBroken()) << "mended 3 s after it shattered";
    EXPECT_TRUE(field.Panel(0, 0).IsDoubled());
    EXPECT_TRUE(field.Panel(1, 0).IsBroken()) << "the second shattered 0.1 s later";
    field.Run(0.1);
    EXPECT_FALSE(field.Panel(1, 0).IsBroken());
}

TEST_F(WallTest, TargetsAreOtherSidesPanelsDrawnEvenly) {
    Battlefield field(world, {.board = {3, 2}, .towers = false});
    // Two of the six panels become the bot's, which leaves four to draw: (1, 0) and (0, 1)
    // unpainted, (2, 1) the player's and (2, 0) broken.
    field.Panel(0, 0).SetOwner(E_Owner::bot);
    field.Panel(1, 1).SetOwner(E_Owner::bot);
    field.Panel(2, 1).SetOwner(E_Owner::player);
    field.Panel(2, 0).SetBroke();
    world.GetRandom().Seed(11);
    std::map<const GlassPanel*, int> drawn;
    for (int i = 0; i < 4000; ++i) {
        const Engine::Ref<GlassPanel> target = field.wall->FindTargetFor(E_Owner::bot);
        ASSERT_TRUE(target);
        ASSERT_NE(target->Owner(), E_Owner::bot);
        ++drawn[target.Get()];
    }
    EXPECT_EQ(drawn.size(), 4u) << "unpainted, enemy and broken panels all qualify";
    for (const auto& [panel, count] : drawn) {
        // An even draw of 4000 over four panels averages 1000 each with a standard deviation near
        // 27, so 120 leaves ample room for chance.
        EXPECT_NEAR(count, 1000, 120);
    }
    for (int x = 0; x < 3; ++x) {
        for (int y = 0; y < 2; ++y) {
            field.Panel(x, y).SetOwner(E_Owner::bot);
        }
    }
    EXPECT_FALSE(field.wall->FindTargetFor(E_Owner::bot)) << "no panel is offered when all are the bot's";
}

TEST_F(WallTest, ResetDestroysTheLivingUnitsAndMendsEveryPanel) {
    Battlefield field(world, {.board = {2, 2}});
    PaintRow(field, 0, E_Owner::bot);
    field.Run(0.2);
    // A copy, since Reset empties the wall's own list and these references are still tested
    // afterwards.
    const auto units = field.wall->SpawnedUnits();
    ASSERT_EQ(units.size(), 2u);
    units[0]->DealDamage(100);
    field.Run(2.1);
    EXPECT_FALSE(units[0]) << "dead units are gone 2 s after death";
    field.Paint(0, 1, E_Owner::player);

    // Only 2.3 s have passed since the row completed, short of the 3 s a panel takes to mend, so
    // whole panels below are the reset's work.
    field.wall->Reset();
    world.Step(0.02f);
    EXPECT_FALSE(units[1]);
    EXPECT_TRUE(field.wall->SpawnedUnits().empty());
    for (int x = 0; x < 2; ++x) {
        for (int y = 0; y < 2; ++y) {
            EXPECT_FALSE(field.Panel(x, y).IsBroken());
            EXPECT_EQ(field.Panel(x, y).Owner(), E_Owner::neutral);
        }
    }
}

TEST_F(WallTest, ResetEndsTheLevelsClearingsAndMendingsSoNothingActsInTheNext) {
    Battlefield field(world, {.board = {4, 2}});
    PaintRow(field, 0, E_Owner::player);
    // At 0.12 s the panels due at 0.0 and 0.1 are done, those due at 0.2 and 0.3 are not.
    field.Run(0.12, 0.01f);
    ASSERT_EQ(field.wall->SpawnedUnits().size(), 2u) << "the clearing is half way through its row";
    ASSERT_TRUE(field.wall->IsClearing());

    field.wall->Reset();
    EXPECT_FALSE(field.wall->IsClearing());
    // The next level: the player paints a cell the clearing shattered and one it had not reached.
    field.Paint(0, 0, E_Owner::player);
    field.Paint(3, 0, E_Owner::player);
    // Long enough to pass the old clearing's remaining steps and the mendings that were due 3.0
    // and 3.1 s after the completing paint.
    field.Run(4.0, 0.01f);
    EXPECT_TRUE(field.wall->SpawnedUnits().empty()) << "no unit of the old clearing comes out";
    EXPECT_TRUE(field.LiveUnits().empty());
    for (int x = 0; x < 4; ++x) {
        EXPECT_FALSE(field.Panel(x, 0).IsBroken());
        EXPECT_EQ(field.Panel(x, 0).Owner(), x == 0 || x == 3 ? E_Owner::player : E_Owner::neutral)
            << "no old mending undoes a new paint";
    }
}

TEST_F(WallTest, APanelOutsideTheGridIsLoggedAndItsTestAbandoned) {
    Battlefield field(world, {.board = {2, 2}});
    GlassPanel& panel = field.Panel(1, 0);
    // The wall finds a painted panel's cell from its position, so moving the panel far off leaves
    // it without one.
    panel.GetTransform().SetLocalPosition(Engine::Vector3(40.0f, 0.0f, 0.0f));
    field.Paint(1, 0, E_Owner::player);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "outside the grid"), 1u);
    EXPECT_TRUE(field.wall->SpawnedUnits().empty());
}

TEST_F(WallTest, GridPositionsAreFoundFromAnOriginThatIsNotAWholeNumber) {
    Battlefield field(world, {.board = {3, 2}, .wallOrigin = {0.3f, 1.7f, 0.0f}});
    PaintRow(field, 0, E_Owner::player);
    EXPECT_EQ(field.wall->SpawnedUnits().size(), 1u) << "the completing paint found its own cell";
}

}  // namespace
