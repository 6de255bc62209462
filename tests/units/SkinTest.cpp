/*
 * Paints panels on a small battlefield, lets the wall spawn units and checks which skin units and
 * tower kings wear. The skin is chosen either in the shared stats before units spawn or through
 * the shop once they exist. The checks read the result from the character itself: the changer's
 * current skin, the number of skin objects shown and the animator in use. The last suite repeats
 * one walk to the enemy tower for each listed skin.
 */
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

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SkinType. The value is raised by one: 0 prints as S1.
void PrintTo(SkinType skin, std::ostream* out) {
    *out << "S" << static_cast<int>(skin) + 1;
}

}  // namespace Vitrok

namespace {

using Testing::Battlefield;
using Vitrok::SkinChanger;
using Vitrok::SkinType;

// The world is declared before the field because the field is built from it and has to be
// destroyed first.
struct SkinTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {2, 2}, .wallOrigin = {-1, 1.5f, 0}}};

    // Static because the parameterized suite calls it without deriving from this fixture. The unit
    // must have a changer on its own object, with a current skin.
    static SkinType Worn(const Vitrok::Manikin& unit) {
        return unit.GetComponent<SkinChanger>()->_current->_type;
    }

    static int ShownSkins(const Engine::Component& character) {
        int shown = 0;
        // The search takes in hidden skins too, so the count shows whether a change left two
        // models visible or none.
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
        // Nothing steps the world after the selection, so the change has to happen inside
        // SelectSkin.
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
    // No skin has the value 42. The changer keeps its current skin on record but hides it, so
    // record and display differ afterwards.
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
        // A part called Body reads "Body drawn shown" in a visible model, "Body drawn" in a hidden
        // one and "Body" if it has no renderer.
        parts.push_back(part.Name() + (renderer ? " drawn" : "") +
                        (renderer && renderer->IsActiveAndEnabled() ? " shown" : ""));
        return true;
    });
    return parts;
}

// Hidden skins are searched too, and the first match wins. A missing type throws, which GoogleTest
// reports as a failure of the running test, so callers need no null check.
const Vitrok::Skin& SkinOf(const Engine::Component& character, SkinType type) {
    for (const auto& skin : character.GetComponentsInChildren<Vitrok::Skin>(true)) {
        if (skin->_type == type) {
            return *skin;
        }
    }
    throw std::runtime_error("no such skin");
}

// A unit carries the skin its template shows and each skin it has put on, once, in the order it
// first wore them, and no other: the rest are made only when they are first worn. Each is the
// skin the king, who carries all of them, has of that type, and the one worn is the one shown.
TEST_F(SkinTest, AUnitCarriesTheSkinsItHasWornEachOnce) {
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

    const auto skins = unit.GetComponentsInChildren<Vitrok::Skin>(true);
    std::vector<SkinType> carried;
    for (const auto& skin : skins) {
        carried.push_back(skin->_type);
    }
    // S1 comes with the template, S4 from spawning and S7 from the first selection. Selecting S4
    // again reuses the copy already there, so no fourth entry appears.
    EXPECT_EQ(carried, (std::vector<SkinType>{SkinType::S1, SkinType::S4, SkinType::S7}));
    const auto& king = *field.playerTower->GetComponentInChildren<SkinChanger>();
    // PartsOf also records visibility, so king and unit have to wear the same skin or the
    // comparison below would differ in the shown parts.
    ASSERT_EQ(king._current->_type, SkinType::S4) << "the player's king wears the player's skin";
    for (const auto& skin : skins) {
        const Engine::GameObject& kings = SkinOf(king, skin->_type).GetGameObject();
        EXPECT_EQ(PartsOf(skin->GetGameObject()), PartsOf(kings))
            << "skin S" << static_cast<int>(skin->_type) + 1;
        EXPECT_EQ(skin->GetTransform().Parent(), skins.front()->GetTransform().Parent())
            << "every skin is in the unit's wardrobe";
        // A skin's fields have to point at its own object, not at another skin's model.
        EXPECT_EQ(skin->_skinObject.Get(), &skin->GetGameObject());
        ASSERT_TRUE(skin->animator);
        EXPECT_EQ(&skin->animator->GetGameObject(), &skin->GetGameObject());
    }
    EXPECT_EQ(unit._animator, SkinOf(unit, SkinType::S4).animator);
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
    // At most 1200 frames, or 20 seconds of game time; the first hit on the tower, which starts at
    // 10, ends the loop early.
    for (int frame = 0; frame < 60 * 20 && field.botTower->Health() == 10; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_LT(field.botTower->Health(), 10) << "its units reached the tower and struck it";
    // The unit may be gone by now, so the reference is tested before its position is read.
    ASSERT_TRUE(unit);
    EXPECT_GT(unit->GetTransform().Position().z - startZ, 6.0f) << "it walked";
    for (const std::string& message : world.GetLog().Messages(Engine::LogLevel::Error)) {
        ADD_FAILURE() << message;
    }
}

// The suffix names the cases S1 to S9; GoogleTest needs such names unique and without spaces or
// punctuation. A new skin is tested only once it is added to this list.
INSTANTIATE_TEST_SUITE_P(Skins, EverySkinTest,
                         ::testing::Values(SkinType::S1, SkinType::S2, SkinType::S3, SkinType::S4,
                                           SkinType::S5, SkinType::S6, SkinType::S7, SkinType::S8,
                                           SkinType::S9),
                         [](const ::testing::TestParamInfo<SkinType>& info) {
                             return "S" + std::to_string(static_cast<int>(info.param) + 1);
                         });

}  // namespace
