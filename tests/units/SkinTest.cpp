#include <gtest/gtest.h>

#include "meta/Shop.h"
#include "tests/support/Battlefield.h"
#include "units/SkinChanger.h"

namespace {

using Testing::Battlefield;
using Vitrok::SkinChanger;
using Vitrok::SkinType;

struct SkinTest : ::testing::Test {
    Engine::World world;
    Battlefield field{world, {.board = {2, 2}, .wallOrigin = {-1, 1.5f, 0}}};

    static SkinType Worn(const Vitrok::Manikin& unit) { return unit.GetComponent<SkinChanger>()->_current->_type; }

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
        EXPECT_EQ(unit->_animator.Get(), unit->GetComponent<SkinChanger>()->_current->animator.Get())
            << "a unit takes over its skin's animation controller";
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

}  // namespace
