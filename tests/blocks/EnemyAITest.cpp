#include <gtest/gtest.h>

#include <vector>

#include "blocks/BlockChunk.h"
#include "blocks/EnemyAI.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/time/Time.h"
#include "tests/blocks/ThrowingField.h"

namespace {

using Testing::ThrowingField;

// The bot's thrower on a battlefield without the player's. Launches are read off the
// launcher: it stops being ready at the moment it launches.
struct EnemyAITest : ::testing::Test {
    Engine::World world;
    ThrowingField field{world};
    std::vector<double> launches;  // game time of each launch, relative to `origin`
    double origin = 0.0;

    void AddBot(float period = 2.0f) {
        origin = world.GetTime().Now();
        field.AddBot(period);
        field.Frame();  // the launcher's first frame
    }

    // Steps the world and writes down each launch.
    void Watch(double seconds) {
        const int frames = static_cast<int>(std::lround(seconds / ThrowingField::kFrame));
        for (int i = 0; i < frames; ++i) {
            const bool wasReady = field.botLauncher->IsReady;
            const auto waiting = field.botLauncher->CurrentBlock();
            field.Frame();
            if (wasReady && field.botLauncher->CurrentBlock() == waiting &&
                !field.botLauncher->IsReady) {
                launches.push_back(world.GetTime().Now() - origin);
            }
        }
    }

    void ExpectLaunchesAt(const std::vector<double>& expected) {
        ASSERT_EQ(launches.size(), expected.size()) << ::testing::PrintToString(launches);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(launches[i], expected[i], ThrowingField::kFrame * 1.01) << "launch " << i;
        }
    }

    // Paints every panel for `side` except the one at (x, y), without raising paint events.
    void PaintAllBut(int x, int y, E_Owner side) {
        const auto size = field.field.wall->BoardSize();
        for (int px = 0; px < size.x; ++px) {
            for (int py = 0; py < size.y; ++py) {
                if (px != x || py != y) {
                    field.field.Panel(px, py).SetOwner(side);
                }
            }
        }
    }
};

TEST_F(EnemyAITest, TheFirstThrowComesOnePeriodAfterActivationThenOneEveryPeriod) {
    AddBot();
    Watch(6.5);
    ExpectLaunchesAt({2.0, 4.0, 6.0});
    EXPECT_TRUE(field.Errors().empty()) << ::testing::PrintToString(field.Errors());
}

TEST_F(EnemyAITest, ItThrowsAtTheCentreOfAPanelThatIsNotItsOwn) {
    PaintAllBut(2, 1, E_Owner::bot);
    field.field.Panel(2, 1).SetOwner(E_Owner::player);
    std::vector<const GlassPanel*> painted;
    auto listening = Vitrok::BlockChunk::OnPainPanel.Listen(
        [&](GlassPanel& panel) { painted.push_back(&panel); });
    AddBot();
    Watch(2.0);
    ASSERT_EQ(launches.size(), 1u);
    const Engine::Ref<Vitrok::Block> thrown = field.botLauncher->CurrentBlock();
    ASSERT_TRUE(thrown);
    Watch(1.0);  // the whole flight
    ASSERT_FALSE(painted.empty());
    EXPECT_EQ(painted.front(), &field.field.Panel(2, 1));
    EXPECT_EQ(painted.front()->Owner(), E_Owner::bot);
}

TEST_F(EnemyAITest, ItSkipsTheThrowWhileTheWallOffersNoTarget) {
    PaintAllBut(-1, -1, E_Owner::bot);
    AddBot();
    Watch(4.5);
    EXPECT_TRUE(launches.empty());
    EXPECT_TRUE(field.botLauncher->IsReady);
    EXPECT_TRUE(field.Errors().empty()) << ::testing::PrintToString(field.Errors());

    field.field.Panel(0, 0).SetOwner(E_Owner::player);
    Watch(2.0);
    ExpectLaunchesAt({6.0});  // the next period finds the panel
}

TEST_F(EnemyAITest, RequestsThatArriveWhileTheLauncherReloadsAreDropped) {
    AddBot(0.4f);  // the launcher reloads for 1 s
    Watch(4.1);
    // 0.4 launches; 0.8 and 1.2 find it reloading; 1.6 launches; 2.0, 2.4 dropped; 2.8 ...
    ExpectLaunchesAt({0.4, 1.6, 2.8, 4.0});
}

TEST_F(EnemyAITest, ReactivationRestartsThePeriod) {
    AddBot();
    Watch(1.5);
    field.botObject->SetActive(false);
    Watch(1.0);
    field.botObject->SetActive(true);
    Watch(3.0);
    ExpectLaunchesAt({4.5});  // two seconds after the reactivation at 2.5 s
}

TEST_F(EnemyAITest, ANewPeriodStartsAtOnceWhileActiveAndWithTheNextActivationOtherwise) {
    AddBot();
    Watch(3.0);  // a throw at 2 s
    field.bot->SetBlockPushCD(3.0f);
    Watch(7.0);
    ExpectLaunchesAt({2.0, 6.0, 9.0});

    field.botObject->SetActive(false);
    field.bot->SetBlockPushCD(1.5f);
    Watch(2.0);
    field.botObject->SetActive(true);
    Watch(3.2);
    ExpectLaunchesAt({2.0, 6.0, 9.0, 13.5, 15.0});
}

TEST_F(EnemyAITest, NoThrowWhileGameTimeStands) {
    AddBot();
    world.GetTime().SetTimeScale(0.0f);
    Watch(5.0);
    EXPECT_TRUE(launches.empty());
}

TEST_F(EnemyAITest, AMissingWallIsLoggedAtEachPeriod) {
    AddBot();
    Engine::SetRef(*field.bot, "_glassHolder", nullptr);
    Watch(4.5);
    EXPECT_TRUE(launches.empty());
    EXPECT_EQ(
        world.GetLog().Count(Engine::LogLevel::Error, "has no wall to target: set '_glassHolder'"),
        2u);
}

}  // namespace
