#pragma once

#include <vector>

#include "blocks/BlockLauncher.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "meta/PlayerStats.h"
#include "units/MainTower.h"

namespace Scenes {

// The screens of the game, over the battlefield.
struct GameScreens {
    Engine::GameObject* hud = nullptr;          // the in-game interface
    Engine::GameObject* startScreen = nullptr;  // start, shop, upgrades, roulette, switches
    Engine::Transform* switches = nullptr;      // the column of switch buttons on the start screen
    Engine::Button* play = nullptr;
    Engine::Button* continueButton = nullptr;  // closes the result panel for the next level
    Engine::Button* collect = nullptr;         // takes the offline income
    Engine::GameObject* pause = nullptr;       // the veil over a paused battle
    Engine::UiRect* earnedCoins = nullptr;     // the result panel's coins of the level
    Engine::UiRect* incomeAmount = nullptr;    // the income panel's reward
    // Shown while the scene is wired (searches pass over hidden objects), hidden after.
    std::vector<Engine::GameObject*> hiddenAtStart;
};

// The in-game interface: coins, the level and its chunks, the battle bar and the towers' health
// bars; returns its root. The towers' bars are given to `BuildTower` before the towers exist.
Engine::GameObject& BuildHud(Engine::World& world);
Engine::Image& AddTowerBar(Engine::World& world, Engine::GameObject& hud, bool player);
void FloatOver(Engine::Image& bar, Vitrok::MainTower& tower, Engine::Camera& camera);
void AddBattleBar(Engine::World& world, Engine::GameObject& hud, Vitrok::MainTower& player,
                  Vitrok::MainTower& bot);

// The first level's hint over the in-game interface: a hand that shows how to aim until the
// player's launcher first throws, on a fresh record only.
void AddAimHint(Engine::World& world, Engine::GameObject& hud, Engine::GameObject& startScreen,
                Vitrok::BlockLauncher& launcher, Vitrok::PlayerStats& stats);

// The start screen with its shop and roulette, the result panel, the offline income panel and
// the veil over a paused battle.
GameScreens BuildMenus(Engine::World& world, Engine::GameObject& hud);

}  // namespace Scenes
