#pragma once

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/GameEndPanel.h"
#include "level/GameStarter.h"
#include "level/LevelManager.h"
#include "meta/Shop.h"
#include "tests/support/Battlefield.h"
#include "tests/support/InterfaceKit.h"
#include "units/King.h"
#include "units/Towers.h"

namespace Testing {

// A battlefield with the level flow around it: the start screen, the in-game interface with the
// level and coin labels, the level manager, and the result panel with its result line, the
// earned coins, the skin-bonus bar and its two buttons (close, and ready for the next level).
// The flow's objects join the battlefield's scene after it has run its first frames; the start
// screen stops game time in the next frame.
class LevelField {
public:
    explicit LevelField(Engine::World& world, const BattlefieldOptions& options = {});

    // Steps `frames` frames of `dt`, or fewer when `done` holds first; whether it came to hold.
    template <class Done>
    bool FramesUntil(Done done, int frames, float dt = 1.0f / 60.0f) const {
        for (int i = 0; i < frames; ++i) {
            if (done()) {
                return true;
            }
            world.Step(dt);
        }
        return done();
    }
    void Frames(int count, float dt = 1.0f / 60.0f) const;

    Vitrok::King& KingOf(Vitrok::MainTower& tower) const;
    // Brings a tower down at once, as a last strike does.
    void Fell(Vitrok::MainTower& tower) const;
    // What the scene binds between levels: the towers reset and the in-game interface and the
    // start screen shown again.
    void PrepareNextLevel() const;

    Engine::World& world;
    Battlefield field;
    InterfaceKit ui;
    Vitrok::Towers* towers = nullptr;
    Vitrok::Shop* shop = nullptr;
    Vitrok::LevelManager* levelManager = nullptr;

    Vitrok::GameStarter* starter = nullptr;
    Engine::GameObject* startScreen = nullptr;
    Engine::Button* startButton = nullptr;

    Engine::GameObject* inGameUI = nullptr;
    Engine::Text* levelLabel = nullptr;
    Engine::Text* coinsLabel = nullptr;

    Vitrok::GameEndPanel* endPanel = nullptr;
    Engine::GameObject* resultPanel = nullptr;
    Engine::Text* resultLabel = nullptr;
    Engine::Text* earnedLabel = nullptr;
    Engine::Image* bonusFiller = nullptr;
    Engine::Button* closeButton = nullptr;
    Engine::Button* nextButton = nullptr;
};

}  // namespace Testing
