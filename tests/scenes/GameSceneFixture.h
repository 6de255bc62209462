#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GameScene.h"
#include "tests/support/TempFolder.h"
#include "units/MainTower.h"

namespace Testing {

// The shipped game scene on a phone's screen, its record loaded from a fresh folder, played
// the way a person plays it: clicks on what is shown.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() {
        world.GetLog().SetSink({});
        world.GetUi().SetScreenSize(540, 960);
        world.GetApplication().SetPersistentDataPath(folder.Path());
        world.LoadScene([](Engine::World& built) { Scenes::BuildGameScene(built, {}); });
        Frames(3);  // the record loads a frame after the start
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(1.0f / 60.0f);
        }
    }

    // A click at a point of the screen, and a frame for it to arrive.
    void Tap(const Engine::Vector2& at) {
        world.GetUi().QueuePointerDown(0, at);
        world.GetUi().QueuePointerUp(0, at);
        Frames(2);
    }

    // A click at the middle of the shown button of that name.
    void Press(std::string_view name) {
        for (const auto& button : world.FindObjectsOfType<Engine::Button>()) {
            if (button->GetGameObject().Name() == name) {
                const Engine::ScreenRect rect =
                    button->GetComponent<Engine::UiRect>()->ScreenRectangle();
                Tap({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
                return;
            }
        }
        ADD_FAILURE() << "no button " << name << " is shown";
    }

    // "Back", as Escape gives it.
    void Back() {
        world.GetUi().QueueBack();
        Frames(1);
    }

    bool Shown(std::string_view path) const { return world.Find(path) != nullptr; }

    // The bot's tower falls: the level is won.
    void WinTheLevel() {
        for (const auto& tower : world.FindObjectsOfType<Vitrok::MainTower>()) {
            if (tower->Owner == E_Owner::bot) {
                tower->DealDamage(tower->Health());
            }
        }
        Frames(2);
    }

    TempFolder folder;
    Engine::World world;
};

}  // namespace Testing
