#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "blocks/BlockChunk.h"
#include "core/OwnerPool.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflection/FieldAccess.h"
#include "scenes/Palette.h"
#include "scenes/WallLayout.h"
#include "tests/scenes/GameSceneField.h"

// Throws on the game scene as it ships: its wall, its blocks and its aim, driven through pointer
// events on its joystick.
namespace {

using Testing::Cell;
using Testing::Cells;
using Testing::GameSceneField;
using Testing::Stick;

constexpr int kScanSteps = 41;

Cells Mirrored(const Cells& cells) {
    Cells mirrored;
    for (const Cell& cell : cells) {
        mirrored.insert({Scenes::kBoard.x - 1 - cell.first, cell.second});
    }
    return mirrored;
}

bool MirrorSymmetric(const Scenes::BlockShape& shape) {
    std::set<std::pair<int, int>> cells;
    for (const Engine::Vector2Int cell : shape.cells) {
        cells.insert({cell.x, cell.y});
    }
    for (const Engine::Vector2Int cell : shape.cells) {
        if (!cells.contains({-cell.x, cell.y})) {
            return false;
        }
    }
    return true;
}

std::string Name(Cell cell) {
    return "[" + std::to_string(cell.first) + "," + std::to_string(cell.second) + "]";
}

// A shape, with throws whose painted panels are worked out by hand: at the wall's corners and
// edges, where part of the shape misses the wall, and in its middle.
struct ShapeCase {
    int shape;
    std::vector<std::pair<Cell, Cells>> byHand;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << Scenes::BlockShapes().at(c.shape).name;
}

// The length of the frames a throw is played at: whatever it is, and wherever within a physics
// step a throw is released, the throw goes the same way.
struct FrameRate {
    const char* name;
    float frame;
};

void PrintTo(const FrameRate& rate, std::ostream* out) {
    *out << rate.name;
}

const FrameRate kFrameRates[] = {
    {"At60Hz", GameSceneField::kFrame},
    {"At144Hz", 1.0f / 144.0f},
    {"At30Hz", 1.0f / 30.0f},
    {"AtUnevenFrames", 0.0173f},
};

// A block leaves its jump moving as the jump does over its last physics step: at the throw's
// own pace along the straight line from where it was launched to its target, falling from the
// jump's offset on that step (4 × the jump height of 3 × 0.98 × 0.02, over the step of 0.02 s),
// with a step of gravity since.
void ExpectLeavesAsItsJumpDoes(const Testing::Throw& thrown, float gravity,
                               const std::string& what) {
    ASSERT_TRUE(thrown.leaving) << what << ": the block lived past its jump";
    constexpr float kStep = 0.02f;
    constexpr float kJumpSeconds = 1.0f;
    const Engine::Vector3 line = (thrown.to - thrown.from) / kJumpSeconds;
    const float fall = 4.0f * 3.0f * 0.98f;
    EXPECT_NEAR(thrown.leaving->x, line.x, 0.02f) << what;
    EXPECT_NEAR(thrown.leaving->z, line.z, 0.02f) << what;
    EXPECT_NEAR(thrown.leaving->y, line.y - fall + gravity * kStep, 0.05f) << what;
}

class ShippedThrows : public ::testing::TestWithParam<std::tuple<ShapeCase, FrameRate>> {
protected:
    ShippedThrows() : field(3, Shape().shape) {
        field.frame = std::get<FrameRate>(GetParam()).frame;
        field.Play();
        field.SilenceBot();
    }

    static const ShapeCase& Shape() { return std::get<ShapeCase>(GetParam()); }
    float Gravity() { return field.world.GetPhysics().Gravity().y; }

    Cells Cover(Cell target) const {
        return Testing::CoverOf(Scenes::BlockShapes().at(Shape().shape).cells, target,
                                Scenes::kBoard);
    }

    GameSceneField field;
};

TEST_P(ShippedThrows, APlayersThrowPaintsThePanelsItsShapeCoversRoundThePanelUnderTheCross) {
    const std::map<Cell, Stick> aims = GameSceneField::AimPoints(field.ScanStick(kScanSteps));
    std::map<Cell, Cells> painted;
    for (int x = 0; x < Scenes::kBoard.x; ++x) {
        for (int y = 0; y < Scenes::kBoard.y; ++y) {
            const Cell target{x, y};
            ASSERT_TRUE(aims.contains(target)) << "the stick selects " << Name(target);
            field.FreshWall();
            const Testing::Throw thrown = field.PlayerThrow(aims.at(target));
            painted[target] = thrown.painted;
            EXPECT_EQ(painted[target], Cover(target))
                << "aimed at " << Name(target) << " it painted "
                << Testing::Describe(painted[target]);
            ExpectLeavesAsItsJumpDoes(thrown, Gravity(), "aimed at " + Name(target));
        }
    }
    for (const auto& [target, expected] : Shape().byHand) {
        EXPECT_EQ(painted[target], expected) << "aimed at " << Name(target);
    }
    if (MirrorSymmetric(Scenes::BlockShapes().at(Shape().shape))) {
        for (const auto& [target, cells] : painted) {
            const Cell opposite{Scenes::kBoard.x - 1 - target.first, target.second};
            EXPECT_EQ(Mirrored(cells), painted[opposite])
                << "a symmetric shape spills alike to both sides: " << Name(target) << " and "
                << Name(opposite);
        }
    }
    EXPECT_TRUE(field.Errors().empty());
}

TEST_P(ShippedThrows, TheBotsLauncherPaintsWhatItAimsAtAsThePlayersDoes) {
    for (int x = 0; x < Scenes::kBoard.x; ++x) {
        for (int y = 0; y < Scenes::kBoard.y; ++y) {
            const Cell target{x, y};
            field.FreshWall();
            const Testing::Throw thrown = field.BotThrow(target);
            EXPECT_EQ(thrown.painted, Cover(target)) << "aimed at " << Name(target);
            ExpectLeavesAsItsJumpDoes(thrown, Gravity(), "aimed at " + Name(target));
        }
    }
    for (const auto& [target, expected] : Shape().byHand) {
        field.FreshWall();
        EXPECT_EQ(field.BotThrow(target).painted, expected) << "aimed at " << Name(target);
    }
    EXPECT_TRUE(field.Errors().empty());
}

// Cells are [column, row], the row counted from the bottom; the wall is 6 columns by 5 rows.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShippedThrows,
    ::testing::Combine(
        ::testing::Values(
            ShapeCase{0,
                      {{{0, 0}, {{0, 0}, {1, 0}}},
                       {{2, 3}, {{1, 3}, {2, 3}, {3, 3}}},
                       {{5, 4}, {{4, 4}, {5, 4}}}}},
            ShapeCase{1,
                      {{{0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
                       {{5, 0}, {{5, 0}, {5, 1}}},
                       {{5, 4}, {{5, 4}}}}},
            ShapeCase{2, {{{0, 4}, {{0, 4}, {1, 4}}}, {{3, 1}, {{2, 1}, {3, 1}, {4, 1}, {3, 2}}}}},
            ShapeCase{3,
                      {{{0, 0}, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}}},
                       {{4, 3}, {{4, 3}, {5, 3}, {4, 4}}},
                       {{5, 4}, {{5, 4}}}}},
            ShapeCase{4,
                      {{{2, 2}, {{2, 1}, {1, 2}, {2, 2}, {3, 2}, {2, 3}}},
                       {{0, 4}, {{0, 3}, {0, 4}, {1, 4}}},
                       {{5, 0}, {{4, 0}, {5, 0}, {5, 1}}}}},
            ShapeCase{5, {{{5, 2}, {{4, 2}, {5, 2}, {4, 3}, {5, 3}}}, {{0, 4}, {{0, 4}, {1, 4}}}}}),
        ::testing::ValuesIn(kFrameRates)),
    [](const auto& info) {
        return Scenes::BlockShapes().at(std::get<ShapeCase>(info.param).shape).name +
               std::get<FrameRate>(info.param).name;
    });

// The bot itself, choosing its panels: each throw paints what its shape covers round the centre
// of the panel it picked, as the player's do round the panel under the cross.
TEST(ShippedBot, EachThrowPaintsWhatItsShapeCoversRoundThePanelTheBotPicked) {
    const int cross = 4;
    GameSceneField field(7, cross);
    field.Play();
    // Slow enough that each block is gone, with whatever it paints, before the next one flies.
    field.bot->SetBlockPushCD(3.5f);
    std::set<Cell> picked;
    for (int throwNumber = 0; throwNumber < 12; ++throwNumber) {
        field.FreshWall();
        for (int frame = 0; frame < 300 && field.botLauncher->IsReady; ++frame) {
            field.Frame();
        }
        ASSERT_FALSE(field.botLauncher->IsReady) << "the bot threw";
        const Engine::Vector3 target = field.botLauncher->CurrentBlock()->TargetPos();
        std::optional<Cell> aimed;
        for (const auto& column : field.wall->Panels) {
            for (const auto& panel : column) {
                if (panel->GetTransform().Position() == target) {
                    aimed = field.CellOf(*panel);
                }
            }
        }
        ASSERT_TRUE(aimed) << "the bot aims at a panel's centre";
        picked.insert(*aimed);
        field.Run(3.05);
        EXPECT_EQ(field.CellsOf(E_Owner::bot),
                  Testing::CoverOf(Scenes::BlockShapes().at(cross).cells, *aimed, Scenes::kBoard))
            << "aimed at " << Name(*aimed);
    }
    EXPECT_GT(picked.size(), 6u) << "its panels are drawn at random";
    EXPECT_TRUE(field.Errors().empty());
}

// The stick as a finger holds it: every panel within its reach, and the rows and columns spread
// over most of its travel, each wide enough to stay on.
TEST(ShippedAim, EveryPanelIsWithinTheSticksReachAndEachLineTakesAFingersWidth) {
    GameSceneField field;
    field.Play();
    field.SilenceBot();
    const auto scan = field.ScanStick(61);
    EXPECT_EQ(scan.size(), static_cast<std::size_t>(Scenes::kBoard.x * Scenes::kBoard.y))
        << "every panel is selectable";

    // Along the stick's vertical through the middle of column 2.
    const auto aims = GameSceneField::AimPoints(scan);
    ASSERT_TRUE(aims.contains({2, 2}));
    const float h = aims.at({2, 2}).h;
    std::vector<Stick> line;
    for (float v = -1.0f; v <= 1.0f; v += 0.005f) {
        if (h * h + v * v <= 1.0f) {
            line.push_back({h, v});
        }
    }
    const auto selected = field.Sweep(line);
    std::map<int, std::pair<float, float>> rows;  // the stick's vertical values over each row
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (selected[i]) {
            EXPECT_EQ(selected[i]->first, 2) << "v " << line[i].v;
            auto [at, added] = rows.try_emplace(selected[i]->second, line[i].v, line[i].v);
            at->second.second = line[i].v;
        }
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Scenes::kBoard.y));
    for (const auto& [row, span] : rows) {
        EXPECT_GE(span.second - span.first, 0.2f)
            << "row " << row << " takes a fifth of the stick's radius";
    }
    const float bottom = (rows.at(0).first + rows.at(0).second) * 0.5f;
    const float top =
        (rows.at(Scenes::kBoard.y - 1).first + rows.at(Scenes::kBoard.y - 1).second) * 0.5f;
    EXPECT_GE(top - bottom, 0.6f) << "from the bottom row's middle to the top row's";
    for (std::size_t i = 1; i < line.size(); ++i) {
        const bool onTheWall =
            line[i].v > rows.at(0).first && line[i].v < rows.at(Scenes::kBoard.y - 1).second;
        EXPECT_TRUE(!onTheWall || selected[i])
            << "no reading between two rows slips through the wall: v " << line[i].v;
    }
    EXPECT_FALSE(selected.front()) << "full down lands short of the wall";
}

// The phantom is the block that waits, shown at the cross: in the thrower's colour, half
// transparent and at the size it lands at, from the first frame the cross is drawn.
TEST(ShippedAim, ThePhantomIsColouredAndFullSizeInTheFirstFrameTheCrossShows) {
    GameSceneField field;
    field.Play();
    field.SilenceBot();
    const Engine::Color player = OwnerPool::Instance()->GetColor(E_Owner::player);
    for (int throwNumber = 0; throwNumber < 2; ++throwNumber) {
        for (int frame = 0; frame < 120 && !field.launcher->IsReady; ++frame) {
            field.Frame();
        }
        const Engine::Ref<Vitrok::Block> phantom = field.launcher->PhantomBlock();
        ASSERT_TRUE(phantom);
        ASSERT_FALSE(phantom->GetGameObject().ActiveInHierarchy())
            << "hidden with the cross until the aim meets the wall";
        field.Press();
        field.DragTo({0.0f, 0.1f});
        field.Frame();
        ASSERT_TRUE(phantom->GetGameObject().ActiveInHierarchy()) << "throw " << throwNumber;
        EXPECT_NEAR(phantom->GetTransform().LossyScale().x, Scenes::kBlockGrowth, 1e-5f);
        for (const auto& chunk : phantom->Chunks()) {
            const Engine::Color shown =
                chunk->GetComponent<Engine::Renderer>()->OwnMaterial().GetColor("_BaseColor");
            EXPECT_NEAR(shown.r, player.r, 1e-5f) << "throw " << throwNumber;
            EXPECT_NEAR(shown.g, player.g, 1e-5f);
            EXPECT_NEAR(shown.b, player.b, 1e-5f);
            EXPECT_NEAR(shown.a, 0.5f, 1e-5f);
        }
        field.Release();
        field.Frame();
    }
    EXPECT_TRUE(field.Errors().empty());
}

}  // namespace
