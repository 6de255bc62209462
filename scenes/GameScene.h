#pragma once

#include <functional>

#include "engine/scene/World.h"

namespace Scenes {

inline constexpr const char* kGameScene = "game";

// What a level that ended leaves for the record of a run.
struct LevelReport {
    int number = 0;          // 1 for the first level ended in this run
    bool victory = false;
    double seconds = 0.0;    // its length in game time
    int playerUnits = 0;     // units spawned per side
    int botUnits = 0;
    int neutralUnits = 0;    // and for neither: a panel shattered once more after its line reset it
    int coins = 0;           // coins earned in it, victory bonus included
};

struct GameOptions {
    // The player's side plays by itself: a bot throws for it, and the start, close and reset
    // controls are pressed for it, so that levels follow one another.
    bool autoplay = false;
    // Quit normally, saving, after this many ended levels; 0 for never.
    int levels = 0;
    // Told of every level that ends.
    std::function<void(const LevelReport&)> onLevelEnded;
};

// The battle: the wall across the middle, the player's side nearest the camera, the bot's side
// beyond, the screens of the game around it.
void BuildGameScene(Engine::World& world, const GameOptions& options);

}  // namespace Scenes
