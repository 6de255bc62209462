#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "meta/SkinType.h"

namespace Scenes {

inline constexpr const char* kGameScene = "game";

// What a career adds to a level's report: the player's king first, then the bot's.
struct CareerFigures {
    std::array<int, 2> kingStrikes{0, 0};
    std::array<int, 2> kingListSizes{0, 0};  // entries each king's list holds as the level ends
    int kingLevel = 1;
    int incomeLevel = 1;
    // Bought on the start screen before the level.
    int kingLevelsBought = 0;
    int incomeLevelsBought = 0;
    int skinsBought = 0;
    bool spun = false;  // the roulette was spun
    float held = 0.0f;  // game seconds the player watched the level begin before throwing
    Vitrok::SkinType skin = Vitrok::SkinType::S1;  // worn by the player's units
    int unitsFallen = 0;                           // knocked off the edge of the field
    // What went wrong in the level, one line each; empty in a sound game.
    std::vector<std::string> violations;
};

// What only a whole career shows, when it ends.
struct CareerSummary {
    int levels = 0;
    int victories = 0;
    double gameSeconds = 0.0;  // all levels together
    // King strikes per level in each quarter of the career: the player's king, then the bot's.
    std::array<std::array<double, 4>, 2> strikesByQuarter{};
    int skinsWorn = 0;             // skins that units wore
    int skinsWalkedAndFought = 0;  // of those, skins whose units were seen walking and fighting
    std::vector<std::string> violations;  // the career's own, beyond its levels'
    int violationCount = 0;               // all of them, the levels' included
};

// What a level that ended leaves for the record of a run.
struct LevelReport {
    int number = 0;          // 1 for the first level ended in this run
    bool victory = false;
    double seconds = 0.0;    // its length in game time
    int playerUnits = 0;     // units spawned per side
    int botUnits = 0;
    int neutralUnits = 0;    // and for neither: a panel shattered once more after its line reset it
    int coins = 0;           // coins earned in it, victory bonus included
    std::optional<CareerFigures> career;  // in a career
};

// The throwing period of a new player, as the autoplay's novice plays one.
inline constexpr float kNovicePeriod = 3.0f;

struct GameOptions {
    // The player's side plays by itself: a bot throws for it, and the start, close and reset
    // controls are pressed for it, so that levels follow one another.
    bool autoplay = false;
    // With autoplay: the player's bot throws as a new player might, at a random panel every
    // kNovicePeriod seconds, instead of at the bot's own pace.
    bool novice = false;
    // Quit normally, saving, after this many ended levels; 0 for never.
    int levels = 0;
    // Told of every level that ends.
    std::function<void(const LevelReport&)> onLevelEnded;
    // With autoplay: the player's side also spends its coins between levels, through the start
    // screen's buttons, and every level is checked for what must hold however long one plays.
    bool career = false;
    // Told of the career when the game quits.
    std::function<void(const CareerSummary&)> onCareerEnded;
};

// The battle: the wall across the middle, the player's side nearest the camera, the bot's side
// beyond, the screens of the game around it.
void BuildGameScene(Engine::World& world, const GameOptions& options);

}  // namespace Scenes
