/*
 * Plays through paints, cleared lines, blows, throws, level results, clicks, coins and roulette
 * spins, and checks which sounds the game asks for. The listeners are added to a world that
 * already holds the scene, and they turn what happens there into entries in the audio request
 * list. The tests act on the game, let time pass where it is needed, and compare the entries by
 * name, order, count, pitch or volume. The list keeps growing until ClearRequests, so a count is a
 * total since the last clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "blocks/BlockLauncher.h"
#include "engine/audio/Audio.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "sound/SoundListeners.h"
#include "sound/WallSounds.h"
#include "tests/blocks/ThrowingField.h"
#include "tests/support/Battlefield.h"
#include "tests/support/LevelField.h"
#include "units/King.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"
#include "wall/ColorPoint.h"
#include "wall/ColorRoulette.h"

namespace {

using Engine::AudioRequest;
using Engine::AudioRequestKind;
using Engine::Vector3;
using Testing::Battlefield;
using Testing::BattlefieldOptions;

// The sounds asked for, by name, in order.
std::vector<std::string> Names(const Engine::World& world) {
    // Only requests of kind Sound are taken, so music starts and stops cannot disturb the exact
    // lists compared below.
    std::vector<std::string> names;
    for (const AudioRequest& request : const_cast<Engine::World&>(world).GetAudio().Requests()) {
        if (request.kind == AudioRequestKind::Sound) {
            names.push_back(request.sound);
        }
    }
    return names;
}

// Returns copies, so a result can still be compared after ClearRequests has emptied the list or
// later actions have added to it.
std::vector<AudioRequest> Requests(Engine::World& world, const std::string& name) {
    std::vector<AudioRequest> found;
    for (const AudioRequest& request : world.GetAudio().Requests()) {
        if (request.kind == AudioRequestKind::Sound && request.sound == name) {
            found.push_back(request);
        }
    }
    return found;
}

std::size_t Count(Engine::World& world, const std::string& name) {
    return Requests(world, name).size();
}

// A battlefield with the game's sound listening to it, past its first frames.
struct FieldSounds : ::testing::Test {
    explicit FieldSounds(BattlefieldOptions options = {}) : field(world, options) {
        Vitrok::AddSoundListeners(world);
        // Whatever the first frames ask for is thrown away, so the counts in the tests start from
        // zero.
        field.Run(0.1);
        world.GetAudio().ClearRequests();
    }
    Engine::World world;
    Battlefield field;
};

TEST_F(FieldSounds, EveryPaintDabsTheBotsLowerAndSofter) {
    field.Paint(0, 0, E_Owner::player);
    field.Paint(1, 1, E_Owner::bot);
    field.Paint(1, 1, E_Owner::bot);  // already the bot's: no paint, no sound
    field.Paint(2, 1, E_Owner::bot);  // the same block's next chunk: one dab for both
    // Four paints leave two dabs, the player's first and the bot's second. The repeated paint
    // changes no owner, and the last one comes at the same moment as the bot's first.
    const std::vector<AudioRequest> dabs = Requests(world, "paint");
    ASSERT_EQ(dabs.size(), 2u);
    EXPECT_FLOAT_EQ(dabs[0].pitch, 1.0f);
    EXPECT_LT(dabs[1].pitch, 1.0f);
    EXPECT_LT(dabs[1].volume, dabs[0].volume);
    EXPECT_EQ(Names(world), (std::vector<std::string>{"paint", "paint"}));
    // Time has to pass here, or the next paint would count as part of the same dab. That paint
    // gives the bot three of the row's four panels, so no line is filled and no glass breaks.
    field.Run(0.1);
    field.Paint(3, 1, E_Owner::bot);
    EXPECT_EQ(Count(world, "paint"), 3u) << "a later paint dabs again";
}

TEST_F(FieldSounds, ARowShattersPanelByPanelEachAStepHigherAndDropsItsUnits) {
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 0, E_Owner::player);
    }
    field.Run(1.0);
    const std::vector<AudioRequest> bursts = Requests(world, "glass");
    ASSERT_EQ(bursts.size(), 4u);
    for (int place = 0; place < 4; ++place) {
        // The requests are compared by position, so this fixes both the pitch of each step and the
        // order in which the panels break.
        EXPECT_FLOAT_EQ(bursts[place].pitch, Vitrok::WallSounds::GlassPitch(place)) << place;
    }
    // The first check ties the drops to the units the wall really made; the second keeps the pair
    // from passing with both at zero.
    EXPECT_EQ(Count(world, "drop"), field.wall->SpawnedUnits().size());
    EXPECT_EQ(Count(world, "drop"), 4u);
}

TEST_F(FieldSounds, AColumnClimbsItsPitchesBottomToTop) {
    for (int y = 0; y < 3; ++y) {
        field.Paint(2, y, E_Owner::bot);
    }
    field.Run(1.0);
    const std::vector<AudioRequest> bursts = Requests(world, "glass");
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_LT(bursts[0].pitch, bursts[1].pitch);
    EXPECT_LT(bursts[1].pitch, bursts[2].pitch);
    const std::vector<AudioRequest> botDrops = Requests(world, "drop");
    ASSERT_EQ(botDrops.size(), 3u);
    // The bot's drops were copied above, so the list can be emptied and the player's column read
    // by itself.
    world.GetAudio().ClearRequests();
    for (int y = 0; y < 3; ++y) {
        field.Paint(0, y, E_Owner::player);
    }
    field.Run(1.0);
    const std::vector<AudioRequest> playerDrops = Requests(world, "drop");
    ASSERT_EQ(playerDrops.size(), 3u);
    EXPECT_LT(botDrops[0].volume, playerDrops[0].volume)
        << "the bot's units drop out across the wall";
}

TEST_F(FieldSounds, TheWallsResetMakesNoGlassAndTheNextClearingIsHeard) {
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 1, E_Owner::player);
    }
    field.Run(1.0);
    field.wall->Reset();
    // Gives any glass sound caused by the reset time to show up before the count is read.
    field.Run(0.5);
    EXPECT_EQ(Count(world, "glass"), 4u);
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 2, E_Owner::bot);
    }
    field.Run(1.0);
    // The list is not cleared in between: 4 from the row before the reset and 4 from the row after
    // it.
    EXPECT_EQ(Count(world, "glass"), 8u);
    EXPECT_EQ(Count(world, "drop"), 8u) << "units made after the reset are heard";
}

// A chance of 1 makes every panel's doubling certain, so the outcome does not depend on luck.
struct BonusSounds : FieldSounds {
    BonusSounds() : FieldSounds(BattlefieldOptions{.doubleChance = 1.0f}) {}
};

TEST_F(BonusSounds, ADoubledPanelDropsTwoUnitsAndShattersOnce) {
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 0, E_Owner::player);
    }
    field.Run(2.0);
    // Four panels break once each, while two units from each of them give 4 * 2 = 8 drops.
    EXPECT_EQ(Count(world, "glass"), 4u);
    EXPECT_EQ(Count(world, "drop"), 8u);
}

TEST_F(FieldSounds, TowersSoundWhenStruckAndWhenTheyFallButNotWhenMended) {
    field.botTower->DealDamage(3);
    ASSERT_EQ(Count(world, "tower hit"), 1u);
    const float botTower = Requests(world, "tower hit")[0].volume;
    // The count goes from 1 to just 2 after the next blow, which proves that this reset added no
    // sound.
    field.botTower->Reset();
    field.playerTower->DealDamage(2);
    EXPECT_EQ(Count(world, "tower hit"), 2u);
    EXPECT_LT(botTower, Requests(world, "tower hit")[1].volume) << "the bot's tower is far";
    // Far more damage than the tower needs to fall. It adds two requests to the earlier two, the
    // blow and then the fall, so the fall is at index 3.
    field.playerTower->DealDamage(100);
    const std::vector<AudioRequest> hits = Requests(world, "tower hit");
    ASSERT_EQ(hits.size(), 4u) << "the last blow and the fall";
    EXPECT_LT(hits[3].pitch, 1.0f);
}

TEST_F(FieldSounds, StrikesOnUnitsThumpAndTheKillingOneIsHeavier) {
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 0, E_Owner::player);
    }
    field.Run(0.6);
    const Engine::Ref<Vitrok::Manikin> unit = field.wall->SpawnedUnits().front();
    ASSERT_TRUE(unit);
    // The blows below rely on this health: 1 damage leaves the unit alive with 2, and the 5 that
    // follow are sure to kill it.
    ASSERT_EQ(unit->GetComponent<Vitrok::ManikinStats>()->Health(), 3);
    world.GetAudio().ClearRequests();
    unit->DealDamage(1);
    // Unit hits are read after a short run, unlike the tower hits above, which are read straight
    // after DealDamage.
    field.Run(0.04);
    ASSERT_EQ(Count(world, "unit hit"), 1u);
    EXPECT_FLOAT_EQ(Requests(world, "unit hit")[0].pitch, 1.0f);
    unit->DealDamage(5);
    field.Run(0.04);
    const std::vector<AudioRequest> hits = Requests(world, "unit hit");
    ASSERT_EQ(hits.size(), 2u) << "the kill is heard once";
    EXPECT_LT(hits[1].pitch, 1.0f);
    EXPECT_GT(hits[1].volume, hits[0].volume);
}

TEST_F(FieldSounds, AKingsStrikeClangs) {
    // A bot unit standing by the player's tower, for the player's king to strike.
    const Engine::Ref<Vitrok::Manikin> unit =
        world.Instantiate(*field.unitTemplate, Vector3(2, 0, -12), Engine::IdentityRotation());
    unit->SetOwner(E_Owner::bot);
    // Enough health for the unit to outlast several strikes, since the test needs more than one.
    Engine::SetField(*unit->GetComponent<Vitrok::ManikinStats>(), "_health", 50);
    // Without its brain the unit makes no decisions of its own and stays a target. It was made
    // straight from the template, not by the wall, so its body's tweens are ended and its movement
    // is enabled by hand.
    unit->GetComponentInChildren<Vitrok::ManikinBrainAI>()->Disable();
    world.GetTweens().Kill(*unit->GetComponent<Engine::Rigidbody>(), false);
    unit->GetComponent<Vitrok::ManikinMovement>()->Enable();
    auto& king = *field.playerTower->GetComponentInChildren<Vitrok::King>();
    field.Run(8.0);
    // The animator's trigger count is a tally kept apart from the sound, so each strike must match
    // exactly one clang. More than one strike is needed to show that the sound repeats.
    const int strikes = king._animator->TriggerCount("Attacking");
    ASSERT_GT(strikes, 1);
    EXPECT_EQ(Count(world, "king strike"), static_cast<std::size_t>(strikes));
}

TEST_F(FieldSounds, SoundsComeFromListenersAloneAndNothingIsLogged) {
    for (int x = 0; x < 4; ++x) {
        field.Paint(x, 0, E_Owner::player);
    }
    field.Run(3.0);
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Warning).empty());
    // AddSoundListeners is expected to leave an object of this name in the scene.
    EXPECT_NE(world.Find("Sound"), nullptr);
}

// ---- Throws ------------------------------------------------------------------------------------

TEST(ThrowSounds, ALaunchWhooshesAndABlockOnTheGroundShatters) {
    Engine::World world;
    Testing::ThrowingField throwing(world);
    throwing.AddPlayer();
    Vitrok::AddSoundListeners(world);
    // Gives the launcher time to become ready; the request list is cleared afterwards so that only
    // the throw and what follows it are counted.
    throwing.Run(1.5);
    world.GetAudio().ClearRequests();
    auto launcher = world.FindObjectOfType<Vitrok::BlockLauncher>();
    ASSERT_TRUE(launcher && launcher->IsReady);
    launcher->PushBlockToPos(Vector3(0.0f, 0.0f, -6.0f));  // the ground on the player's side
    // The flight takes about a second, so this covers the landing and the break as well.
    throwing.Run(2.5);
    EXPECT_EQ(Count(world, "throw"), 1u);
    EXPECT_EQ(Count(world, "shatter"), 1u);
    EXPECT_EQ(Count(world, "paint"), 0u);
    EXPECT_EQ(Names(world).front(), "throw");
}

TEST(ThrowSounds, ABlockIntoTheGlassPaintsWithoutACrash) {
    Engine::World world;
    // A square: it fills no line, so no unit jumps out into the block's way beyond the glass.
    Testing::ThrowingField throwing(world, {}, {Testing::ThrowingField::kSquare});
    throwing.AddPlayer();
    Vitrok::AddSoundListeners(world);
    throwing.Run(1.5);
    world.GetAudio().ClearRequests();
    auto launcher = world.FindObjectOfType<Vitrok::BlockLauncher>();
    launcher->PushBlockToPos(throwing.field.Panel(1, 1).GetTransform().Position());
    // The chunks meet the glass as the block arrives, a second after the launch.
    throwing.Run(1.1);
    EXPECT_EQ(Count(world, "throw"), 1u);
    // Only a lower bound: the square has several chunks, and paints that come together share one
    // dab.
    EXPECT_GE(Count(world, "paint"), 1u);
    EXPECT_EQ(Count(world, "shatter"), 0u) << "a block used up in the glass breaks on nothing";
}

// ---- Level flow, buttons, coins -----------------------------------------------------------------

TEST(LevelSounds, TheEndOfALevelPlaysTheJingleOfItsResult) {
    struct Case {
        bool playerWins;
        const char* jingle;
        const char* not_;
    };
    // Each result gets a fresh world, so neither the requests nor the finished level of the first
    // case reach the second.
    for (const Case& c : {Case{true, "victory", "defeat"}, Case{false, "defeat", "victory"}}) {
        Engine::World world;
        Testing::LevelField level(world);
        Vitrok::AddSoundListeners(world);
        level.Frames(3);
        // The level must be started before a tower falls, because the start screen holds the time
        // scale at zero.
        level.ui.Tap(*level.startButton);
        level.Frames(3);
        level.Fell(c.playerWins ? *level.field.botTower : *level.field.playerTower);
        level.Frames(2);
        EXPECT_EQ(Count(world, c.jingle), 1u) << c.jingle;
        EXPECT_EQ(Count(world, c.not_), 0u) << c.jingle;
    }
}

TEST(ButtonSounds, EveryClickClicksAndTheButtonStillDoesItsWork) {
    Engine::World world;
    Testing::LevelField level(world);
    Vitrok::AddSoundListeners(world);
    level.Frames(3);
    ASSERT_EQ(world.GetTime().TimeScale(), 0.0f) << "the start screen holds the game";
    level.ui.Tap(*level.startButton);
    level.Frames(1);
    EXPECT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(Count(world, "button"), 1u);
    // The result panel's buttons were hidden when the sound was added: they click too.
    level.Fell(*level.field.botTower);
    level.Frames(2);
    level.ui.Tap(*level.closeButton);
    level.Frames(1);
    EXPECT_EQ(Count(world, "button"), 2u);
    // Adding the sound again does not bind the buttons twice.
    Vitrok::AddSoundListeners(world);
    level.Frames(1);
    level.ui.Tap(*level.nextButton);
    level.Frames(1);
    // The 2 earlier clicks plus one from each sound object make 4. An object that had bound the
    // button twice would push the count higher.
    EXPECT_EQ(Count(world, "button"), 4u) << "one click heard by each of the two sound objects";
}

TEST(CoinSounds, ABalanceThatGrowsChimesAndOneThatShrinksDoesNot) {
    Engine::World world;
    Battlefield field(world);
    Vitrok::AddSoundListeners(world);
    field.Run(0.1);
    field.coins->AddCoins(15);
    EXPECT_EQ(Count(world, "coin"), 1u);
    // Three things that must stay silent: a spend that succeeds, a spend refused for lack of
    // coins, and writing the balance it already has.
    EXPECT_TRUE(field.coins->TrySpend(10));
    EXPECT_FALSE(field.coins->TrySpend(100));
    field.stats->SetCoins(field.stats->Coins());
    EXPECT_EQ(Count(world, "coin"), 1u);
    // Earned coins are held apart from the balance, so these two calls together give one chime.
    field.coins->AddEarnedCoins(4);
    field.coins->EarnedToCurrent();
    EXPECT_EQ(Count(world, "coin"), 2u) << "the level's coins paid out";
}

// ---- The colour roulette ------------------------------------------------------------------------

struct RouletteSoundsTest : ::testing::Test {
    // Builds a wheel with four coloured points, an arrow and the owners' colours, and adds the
    // listeners last, when the objects they follow exist.
    RouletteSoundsTest() {
        world.GetLog().SetSink({});
        world.LoadScene([this](Engine::World& built) {
            auto& pool = built.CreateObject("Services").AddComponent<OwnerPool>();
            Engine::SetField(pool, "Owners",
                             std::vector<Owner>{{E_Owner::player, Testing::kPlayerColor},
                                                {E_Owner::bot, Testing::kBotColor}});
            Engine::GameObject& wheel = built.CreateObject("Roulette");
            roulette = &wheel.AddComponent<Vitrok::ColorRoulette>();
            for (int i = 0; i < 4; ++i) {
                Engine::GameObject& point = built.CreateObject("Point", &wheel.GetTransform());
                // Integer division and remainder put the points on the corners of a square: i = 0
                // gives (-1, -1), 1 gives (1, -1), 2 gives (-1, 1) and 3 gives (1, 1).
                point.GetTransform().SetLocalPosition(
                    Vector3(i % 2 ? 1.0f : -1.0f, i / 2 ? 1.0f : -1.0f, 0));
                // Red rises by 0.25 a point, from 0 to 0.75, so no two points share a colour.
                point.AddComponent<Vitrok::ColorPoint>().ManikinColor =
                    Engine::Color{0.25f * i, 0, 0, 1};
            }
            Engine::GameObject& arrow = built.CreateObject("Arrow");
            arrow.GetTransform().SetPosition(Vector3(0, 1.3f, 0));
            Engine::SetRef(*roulette, "_arrow", arrow.GetTransform());
            Brennock::RefSystem::UpdateSceneReferences(built);
            Vitrok::AddSoundListeners(built);
        });
        world.GetTime().SetTimeScale(0.0f);  // it spins on real time, as on the start screen
        Frames(3);
    }
    // A step is a sixtieth of a second, so 90 frames are 1.5 seconds of real time.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }
    Engine::World world;
    Vitrok::ColorRoulette* roulette = nullptr;
};

TEST_F(RouletteSoundsTest, ASpinRatchetsOnceAndItsStopRingsOnce) {
    // The second round starts from an emptied list and must give the same two sounds, which shows
    // that the listener is ready again after a stop.
    for (int spin = 1; spin <= 2; ++spin) {
        roulette->Spin();
        Frames(90);
        EXPECT_EQ(Names(world), (std::vector<std::string>{"spin", "stop"})) << "spin " << spin;
        world.GetAudio().ClearRequests();
    }
}

TEST_F(RouletteSoundsTest, AWheelHiddenMidSpinStopsWithoutTheBell) {
    roulette->Spin();
    // A third of a second in, the wheel is still turning. The 90 frames after hiding it would be
    // enough for a whole spin, so a late bell would be caught.
    Frames(20);
    roulette->GetGameObject().SetActive(false);
    Frames(90);
    EXPECT_EQ(Names(world), (std::vector<std::string>{"spin"}));
}

}  // namespace
