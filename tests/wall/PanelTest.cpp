/*
 * Checks a wall panel's life: painting, shattering, mending after a delay and the bonus roll.
 * Mending returns a panel to neutral, so the tests paint it beforehand and use the owner as the
 * mark that mending has run. Time passes only through the battlefield's runs, cut to end just
 * before and at the moment the delay is over.
 */
#include <gtest/gtest.h>

#include "engine/math/Color.h"
#include "engine/platform/Random.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "tests/support/Battlefield.h"

namespace {

using Testing::Battlefield;
using Testing::BattlefieldOptions;

struct PanelTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, BattlefieldOptions{.board = {2, 1}, .towers = false}};
    // Refers to a panel of the field, so it has to be declared after it.
    GlassPanel& panel = field.Panel(0, 0);

    Engine::Color Painted() const {
        return panel.GetComponentInChildren<Engine::Renderer>(true)->OwnMaterial().GetColor("_BaseColor");
    }
};

TEST_F(PanelTest, StartsWholeAndUnpaintedAndPaintsOnlyForANewSide) {
    EXPECT_EQ(panel.Owner(), E_Owner::neutral);
    EXPECT_FALSE(panel.IsBroken());
    // The return value tells whether the owner changed: repeating the same side gives false, a
    // takeover by the other side gives true.
    EXPECT_FALSE(panel.SetOwner(E_Owner::neutral)) << "an unpainted panel is already neutral";
    EXPECT_TRUE(panel.SetOwner(E_Owner::player));
    EXPECT_EQ(Painted(), Testing::kPlayerColor);
    EXPECT_FALSE(panel.SetOwner(E_Owner::player));
    EXPECT_TRUE(panel.SetOwner(E_Owner::bot));
    EXPECT_EQ(Painted(), Testing::kBotColor);
    const auto& glass = panel.GetComponentInChildren<Engine::Renderer>(true)->OwnMaterial();
    EXPECT_EQ(glass.GetColor("_SColor"), Testing::kBotColor) << "painted glass is not darkened";
}

TEST_F(PanelTest, ShatteredPanelMendsAfterItsDelayOnGameTime) {
    panel.SetOwner(E_Owner::player);
    panel.SetBroke();
    EXPECT_TRUE(panel.IsBroken());
    EXPECT_FALSE(panel.GetComponentInChildren<Engine::Renderer>(true)->Enabled());
    EXPECT_FALSE(panel._dummy->GetGameObject().ActiveSelf());
    EXPECT_EQ(panel.Owner(), E_Owner::player) << "shattering keeps the owner";

    world.GetTime().SetTimeScale(0.0f);
    field.Run(5.0);
    EXPECT_TRUE(panel.IsBroken()) << "the mending waits while game time stands";
    world.GetTime().SetTimeScale(1.0f);
    // None of the stopped time counts: the delay of 3 seconds still runs in full, with the panel
    // broken at 2.98 and whole at 3.
    field.Run(2.98);
    EXPECT_TRUE(panel.IsBroken());
    field.Run(0.02);
    EXPECT_FALSE(panel.IsBroken());
    EXPECT_EQ(panel.Owner(), E_Owner::neutral);
    EXPECT_TRUE(panel._dummy->GetGameObject().ActiveSelf());
    EXPECT_TRUE(panel.GetComponentInChildren<Engine::Renderer>(true)->Enabled());
}

TEST_F(PanelTest, ADirectRestoreDoesNotCancelAScheduledMendingAndTwoShatteringsMendTwice) {
    // Shattering at 0 and 1 seconds schedules mendings at 3 and 4. The restore at 1 cancels
    // neither: the bot's paint is wiped at 3, put back, and wiped again at 4.
    panel.SetBroke();
    field.Run(1.0);
    panel.SetBroke();
    panel.Restore();
    panel.SetOwner(E_Owner::bot);
    field.Run(2.0);
    EXPECT_EQ(panel.Owner(), E_Owner::neutral) << "the first mending still ran";
    panel.SetOwner(E_Owner::bot);
    field.Run(1.0);
    EXPECT_EQ(panel.Owner(), E_Owner::neutral) << "and so did the second";
}

TEST_F(PanelTest, BonusRollFollowsTheChances) {
    struct Case {
        float doubled;
        float tripled;
        bool expectDoubled;
        bool expectTripled;
    };
    // A double rules out the triple, so chances of 1 and 1 give only a double.
    for (const Case& c : {Case{1.0f, 1.0f, true, false}, Case{0.0f, 1.0f, false, true}, Case{0.0f, 0.0f, false, false}}) {
        Engine::SetField(panel, "_doubleChanse", c.doubled);
        Engine::SetField(panel, "_tripleChanse", c.tripled);
        // Restore is what rolls the bonus, so the chances have to be set before it.
        panel.Restore();
        EXPECT_EQ(panel.IsDoubled(), c.expectDoubled);
        EXPECT_EQ(panel.IsTripled(), c.expectTripled);
        EXPECT_EQ(panel.GetTransform().Find("Doubled")->GetGameObject().ActiveSelf(), c.expectDoubled);
        EXPECT_EQ(panel.GetTransform().Find("Tripled")->GetGameObject().ActiveSelf(), c.expectTripled);
    }
}

TEST_F(PanelTest, BonusFrequenciesMatchTheDefaults) {
    Engine::SetField(panel, "_doubleChanse", 0.05f);
    Engine::SetField(panel, "_tripleChanse", 0.05f);
    // The fixed seed makes the counts repeatable.
    world.GetRandom().Seed(7);
    int doubled = 0;
    int tripled = 0;
    const int rolls = 20000;
    for (int i = 0; i < rolls; ++i) {
        panel.Restore();
        doubled += panel.IsDoubled();
        tripled += panel.IsTripled();
    }
    EXPECT_NEAR(doubled / double(rolls), 0.05, 0.006);
    // A triple can come only in the 95% of rolls without a double, so its rate is 0.95 * 0.05 =
    // 0.0475. Over 20000 rolls the standard deviation is about 0.0015, which makes the margin of
    // 0.006 some four deviations.
    EXPECT_NEAR(tripled / double(rolls), 0.95 * 0.05, 0.006);
}

}  // namespace
