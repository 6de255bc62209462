#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "meta/Shop.h"
#include "tests/support/Battlefield.h"
#include "units/SkinChanger.h"

namespace Vitrok {

void PrintTo(SkinType skin, std::ostream* out) {
    *out << "S" << static_cast<int>(skin) + 1;
}

}  // namespace Vitrok

namespace {

using Testing::Battlefield;
using Vitrok::SkinChanger;
using Vitrok::SkinType;

struct SkinTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {2, 2}, .wallOrigin = {-1, 1.5f, 0}}};

    static SkinType Worn(const Vitrok::Manikin& unit) {
        return unit.GetComponent<SkinChanger>()->_current->_type;
    }

    static int ShownSkins(const Engine::Component& character) {
        int shown = 0;
        for (const auto& skin : character.GetComponentsInChildren<Vitrok::Skin>(true)) {
            shown += skin->_skinObject->ActiveSelf() ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(SkinTest, UnitsWearTheRecordsSkinForTheirSide) {
    field.stats->_enemySkin = SkinType::S1;
    field.stats->_playerSkin = SkinType::S4;
    field.Paint(0, 0, E_Owner::bot);
    field.Paint(1, 0, E_Owner::bot);
    field.Paint(0, 1, E_Owner::player);
    field.Paint(1, 1, E_Owner::player);
    field.Run(0.2);
    for (const auto& unit : field.wall->SpawnedUnits()) {
        EXPECT_EQ(Worn(*unit), unit->Owner == E_Owner::player ? SkinType::S4 : SkinType::S1);
        EXPECT_EQ(ShownSkins(*unit), 1);
        const Vitrok::Skin& worn = *unit->GetComponent<SkinChanger>()->_current;
        ASSERT_TRUE(unit->_animator)
            << "a unit wearing " << static_cast<int>(Worn(*unit)) + 1 << " has an animator";
        EXPECT_EQ(unit->_animator, worn.animator)
            << "a unit takes over its skin's animation controller";
        EXPECT_EQ(&unit->_animator->GetGameObject(), &worn.GetGameObject())
            << "the one of the model it wears";
    }
}

TEST_F(SkinTest, SelectingASkinRedressesActiveChangersOfBothSides) {
    Engine::GameObject& shopObject = world.CreateObject("Shop");
    auto& shop = shopObject.AddComponent<Vitrok::Shop>();
    shop.UpdateReferences(true);
    field.Paint(0, 0, E_Owner::bot);
    field.Paint(1, 0, E_Owner::bot);
    field.Paint(0, 1, E_Owner::player);
    field.Paint(1, 1, E_Owner::player);
    field.Run(0.2);
    shop.SelectSkin(SkinType::S7);
    for (const auto& unit : field.wall->SpawnedUnits()) {
        EXPECT_EQ(Worn(*unit), unit->Owner == E_Owner::player ? SkinType::S7 : SkinType::S1);
        EXPECT_EQ(ShownSkins(*unit), 1);
    }
    const auto& kingChanger = *field.playerTower->GetComponentInChildren<SkinChanger>();
    EXPECT_EQ(kingChanger._current->_type, SkinType::S7) << "the player's king changes too";
    EXPECT_EQ(field.botTower->GetComponentInChildren<SkinChanger>()->_current->_type, SkinType::S1);
}

TEST_F(SkinTest, ASkinTheCharacterLacksShowsNothingAndReportsNothing) {
    auto& changer = *field.playerTower->GetComponentInChildren<SkinChanger>();
    const Engine::Ref<Vitrok::Skin> before = changer._current;
    changer.SetSkin(static_cast<SkinType>(42));
    EXPECT_EQ(changer._current, before);
    EXPECT_EQ(ShownSkins(changer), 0);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, ""), 0u);
}

// The names of a model's parts in hierarchy order, each with whether it draws and is shown.
std::vector<std::string> PartsOf(const Engine::GameObject& model) {
    std::vector<std::string> parts;
    model.VisitTree(true, [&parts](const Engine::GameObject& part) {
        const auto renderer = part.GetComponent<Engine::Renderer>();
        parts.push_back(part.Name() + (renderer ? " drawn" : "") +
                        (renderer && renderer->IsActiveAndEnabled() ? " shown" : ""));
        return true;
    });
    return parts;
}

const Vitrok::Skin& SkinOf(const Engine::Component& character, SkinType type) {
    for (const auto& skin : character.GetComponentsInChildren<Vitrok::Skin>(true)) {
        if (skin->_type == type) {
            return *skin;
        }
    }
    throw std::runtime_error("no such skin");
}

// A unit carries the model of the skin its template shows and of each skin it has put on, once,
// and no other: the models of the rest are made only when they are first worn.
TEST_F(SkinTest, AUnitCarriesTheModelsOfTheSkinsItHasWornEachOnce) {
    Engine::GameObject& shopObject = world.CreateObject("Shop");
    auto& shop = shopObject.AddComponent<Vitrok::Shop>();
    shop.UpdateReferences(true);
    field.stats->_playerSkin = SkinType::S4;
    field.Paint(0, 0, E_Owner::player);
    field.Paint(1, 0, E_Owner::player);
    field.Run(0.2);
    ASSERT_FALSE(field.wall->SpawnedUnits().empty());
    const Vitrok::Manikin& unit = *field.wall->SpawnedUnits().front();
    shop.SelectSkin(SkinType::S7);
    shop.SelectSkin(SkinType::S4);
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(Worn(unit), SkinType::S4);
    const auto& king = *field.playerTower->GetComponentInChildren<SkinChanger>();
    for (int type = 0; type < Vitrok::kSkinTypeCount; ++type) {
        const auto skinType = static_cast<SkinType>(type);
        const Engine::Transform& holder = SkinOf(unit, skinType).GetTransform();
        const bool worn =
            skinType == SkinType::S1 || skinType == SkinType::S4 || skinType == SkinType::S7;
        ASSERT_EQ(holder.ChildCount(), worn ? 1u : 0u) << "skin S" << type + 1;
        if (!worn) {
            continue;
        }
        const Engine::GameObject& model = holder.Child(0).GetGameObject();
        EXPECT_EQ(model.Name(), "Model");
        EXPECT_EQ(model.ActiveInHierarchy(), skinType == SkinType::S4);
        // The king's models are all built in, of the same styles, and the player's king wears
        // the player's skin too.
        const Engine::GameObject& kings =
            SkinOf(king, skinType).GetTransform().Child(0).GetGameObject();
        EXPECT_EQ(PartsOf(model), PartsOf(kings)) << "skin S" << type + 1;
    }
    EXPECT_EQ(&unit._animator->GetGameObject(), &SkinOf(unit, SkinType::S4).GetGameObject());
}

// Every skin a player can wear dresses a unit that walks to the enemy tower and strikes it.
struct EverySkinTest : ::testing::TestWithParam<SkinType> {};

TEST_P(EverySkinTest, AUnitWearingItWalksToTheEnemyTowerAndStrikesIt) {
    Engine::World world;
    Battlefield field{world, {.board = {2, 2}, .wallOrigin = {-1, 1.5f, 0}}};
    field.stats->_playerSkin = GetParam();
    field.Paint(0, 0, E_Owner::player);
    field.Paint(1, 0, E_Owner::player);
    world.Step(1.0f / 60.0f);
    ASSERT_FALSE(field.wall->SpawnedUnits().empty());
    const Engine::Ref<Vitrok::Manikin> unit = field.wall->SpawnedUnits().front();
    ASSERT_EQ(SkinTest::Worn(*unit), GetParam());
    const float startZ = unit->GetTransform().Position().z;
    for (int frame = 0; frame < 60 * 20 && field.botTower->Health() == 10; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_LT(field.botTower->Health(), 10) << "its units reached the tower and struck it";
    ASSERT_TRUE(unit);
    EXPECT_GT(unit->GetTransform().Position().z - startZ, 6.0f) << "it walked";
    for (const std::string& message : world.GetLog().Messages(Engine::LogLevel::Error)) {
        ADD_FAILURE() << message;
    }
}

INSTANTIATE_TEST_SUITE_P(Skins, EverySkinTest,
                         ::testing::Values(SkinType::S1, SkinType::S2, SkinType::S3, SkinType::S4,
                                           SkinType::S5, SkinType::S6, SkinType::S7, SkinType::S8,
                                           SkinType::S9),
                         [](const ::testing::TestParamInfo<SkinType>& info) {
                             return "S" + std::to_string(static_cast<int>(info.param) + 1);
                         });

}  // namespace
