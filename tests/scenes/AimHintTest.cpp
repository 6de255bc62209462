/*
 * Checks the hint that teaches the aiming drag, in three ways. The fixture tests play the built
 * game scene, press its buttons and throw through queued pointer events, watching both the hint
 * and the stored AimLearned flag. One test runs three worlds in turn over the same data folder to
 * see the flag survive a restart. The last calls PoseAt on a bare AimHint, with no world, to check
 * the phases of the hand's movement.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "meta/PlayerStats.h"
#include "scenes/AimHint.h"
#include "scenes/TutorialRecord.h"
#include "store/JsonSS.h"
#include "tests/scenes/GameSceneFixture.h"

// The first level's hint in the shipped game scene: a hand that shows the drag to aim, on the
// first level of a fresh record, until the first throw, and never again.
namespace {

using Engine::Vector2;
using Testing::GameSceneTest;

class AimHintTest : public GameSceneTest {
protected:
    bool HintShown() const { return Shown("In-Game Screen/Aim Hint"); }

    Vector2 HandAt() const {
        return world.Find("In-Game Screen/Aim Hint/Hand")
            ->GetComponent<Engine::UiRect>()
            ->AnchoredPosition();
    }

    // A player's throw: a finger down on the lower part of the field, a drag up, and a lift.
    void Throw() {
        // Each pointer event gets a frame of its own, so the press, the drag and the lift are
        // handled one after the other. Screen y grows downwards: going from 760 to 640 moves the
        // finger up.
        Engine::UiSystem& ui = world.GetUi();
        ui.QueuePointerDown(1, {270.0f, 760.0f});
        Frames(1);
        ui.QueuePointerMove(1, {280.0f, 640.0f});
        Frames(1);
        ui.QueuePointerUp(1, {280.0f, 640.0f});
        Frames(1);
    }

    bool Learned() const {
        return world.FindObjectOfType<Scenes::TutorialRecord>(true)->AimLearned;
    }
};

TEST_F(AimHintTest, AFreshRecordSeesTheHandDragInPlayOnlyUntilItsFirstThrow) {
    EXPECT_FALSE(HintShown()) << "not over the start screen";
    Press("Play");
    ASSERT_TRUE(HintShown());
    const Vector2 early = HandAt();
    Frames(30);
    EXPECT_NE(HandAt(), early) << "the hand moves along the drag";
    Throw();
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(Learned());
    // Long enough for the launcher to be ready again, when a hint tied to a waiting block would
    // come back.
    Frames(180);
    EXPECT_FALSE(HintShown()) << "the next block brings it back no more";
}

TEST_F(AimHintTest, ItWaitsUnseenWhilePausedAndAgainAfterADefeatOnTheFirstLevel) {
    Press("Play");
    Back();  // pause
    EXPECT_FALSE(HintShown());
    Back();
    EXPECT_TRUE(HintShown());
    // The player's tower falls before any throw: the first level is played again, hint and all.
    for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
        if (tower->Owner == E_Owner::player) {
            // Damage equal to the tower's current health brings it down in one blow, whatever its
            // maximum is.
            tower->DealDamage(tower->Health());
        }
    }
    Frames(2);
    EXPECT_FALSE(HintShown());
    Press("Continue");
    Press("Play");
    EXPECT_TRUE(HintShown());
    // A defeat without a throw must leave the record fresh, or the hint would be missing from the
    // repeated level.
    EXPECT_FALSE(Learned());
}

TEST_F(AimHintTest, ARecordPastTheFirstLevelNeverSeesIt) {
    // The level is set before Play, with no throw made, so it is the level and not the learned
    // flag that keeps the hint away.
    world.FindObjectOfType<Vitrok::PlayerStats>()->SetCurrentLevel(4);
    Press("Play");
    Frames(30);
    EXPECT_FALSE(HintShown());
}

TEST(AimHint, OnceThrownItIsStoredWithTheRecordAndNotShownAfterARestart) {
    Testing::TempFolder folder;
    // One run of the game from start to quit. Each call builds a new world, so the files in the
    // shared folder are all that passes from one run to the next.
    const auto play = [&](bool throwOnce) {
        Engine::World world;
        world.GetLog().SetSink({});
        world.GetUi().SetScreenSize(540, 960);
        world.GetApplication().SetPersistentDataPath(folder.Path());
        world.LoadScene([](Engine::World& built) { Scenes::BuildGameScene(built, {}); });
        const auto frames = [&](int count) {
            for (int i = 0; i < count; ++i) {
                world.Step(1.0f / 60.0f);
            }
        };
        frames(3);
        for (const auto& button : world.FindObjectsOfType<Engine::Button>()) {
            if (button->GetGameObject().Name() == "Play") {
                button->Click();
            }
        }
        frames(2);
        // The visibility is read before the throw below, which would hide the hint and make the
        // run report false.
        const bool shown = world.Find("In-Game Screen/Aim Hint") != nullptr;
        if (throwOnce) {
            world.GetUi().QueuePointerDown(1, {270.0f, 760.0f});
            world.GetUi().QueuePointerUp(1, {270.0f, 700.0f});
            frames(2);
        }
        world.Quit();  // saves
        return shown;
    };
    // The order of the runs matters: the first leaves the record fresh, the second sees the hint
    // and then throws, and the third finds that throw stored.
    EXPECT_TRUE(play(false));
    EXPECT_TRUE(play(true)) << "no throw in the first run: still a fresh record";
    EXPECT_FALSE(play(false)) << "thrown in the second run";
}

TEST(AimHint, TheHandPressesDragsLiftsAndRestsInEachShowing) {
    Scenes::AimHint hint;
    hint.dragFrom = Vector2(0.0f, 0.0f);
    hint.dragTo = Vector2(0.0f, 100.0f);
    // A period of two seconds places the samples below: pressed at 0.3, halfway along the drag
    // near 0.75, lifted by 1.49 and hidden at 1.8.
    hint.period = 2.0f;
    const auto start = hint.PoseAt(0.0f);
    EXPECT_TRUE(start.shown);
    EXPECT_EQ(start.at, hint.dragFrom);
    EXPECT_FLOAT_EQ(start.scale, 1.0f) << "not yet pressed";
    const auto pressed = hint.PoseAt(0.3f);
    EXPECT_LT(pressed.scale, 1.0f);
    const auto dragging = hint.PoseAt(0.75f);
    EXPECT_GT(dragging.at.y, 0.0f);
    EXPECT_LT(dragging.at.y, 100.0f);
    const auto lifted = hint.PoseAt(1.49f);
    EXPECT_EQ(lifted.at, hint.dragTo);
    EXPECT_NEAR(lifted.scale, 1.0f, 1e-3f);
    EXPECT_FALSE(hint.PoseAt(1.8f).shown) << "a rest between showings";
    // 2.75 is one whole period after 0.75, so the hand must be at exactly the same point of its
    // drag.
    EXPECT_EQ(hint.PoseAt(2.75f).at, dragging.at) << "and again";
}

}  // namespace
