#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "blocks/BlockLauncher.h"
#include "engine/animation/Animator.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "meta/KingUpgrade.h"
#include "meta/PlayerStats.h"
#include "meta/SkinType.h"
#include "scenes/CareerPlayer.h"
#include "scenes/GameScene.h"
#include "units/King.h"
#include "units/King_Attack.h"
#include "units/King_TargetFind.h"
#include "units/Manikin.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinStats.h"
#include "wall/GlassPlacer.h"

namespace Scenes {

// Watches a career level by level for what must hold however long the game is played, and
// tells each level's report what it saw: every unit that comes out dies, reaches a tower or
// outlives the level, and none stands frozen; units walk and fight whatever skin they wear; a
// king with an enemy in reach strikes on his beat, and his beat is that of the stored king
// level; a level starts with no unit alive and no line being cleared; a launcher has a block
// ready within its reload time after every throw; nothing is logged as an error.
class CareerCheck : public Engine::Component {
    ENGINE_COMPONENT("Scenes.CareerCheck", CareerCheck, Engine::Component)

public:
    Engine::Ref<Vitrok::GlassPlacer> wall;
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<Vitrok::KingUpgrade> kingUpgrade;
    Engine::Ref<CareerPlayer> player;
    // The player's king first, then the bot's; the player's launcher first, then the bot's.
    std::vector<Engine::Ref<Vitrok::King>> kings;
    std::vector<Engine::Ref<Vitrok::BlockLauncher>> launchers;

    // Told of the end of a level, before the wall is cleared: fills the report's career figures
    // and starts over for the next level.
    void LevelEnded(LevelReport& report);
    // The career so far, with what only the whole of it shows.
    CareerSummary Summary() const;
    void SetSummarySink(std::function<void(const CareerSummary&)> sink) {
        _summarySink = std::move(sink);
    }

protected:
    void Update() override;
    void OnApplicationQuit() override;

private:
    struct WatchedUnit {
        Engine::Ref<Vitrok::Manikin> unit;
        Engine::Ref<Vitrok::ManikinBrainAI> brain;
        Engine::Ref<Vitrok::ManikinStats> health;
        E_Owner side = E_Owner::neutral;
        Vitrok::SkinType skin = Vitrok::SkinType::S1;
        Engine::Vector3 spawnedAt{0.0f};
        Engine::Vector3 anchor{0.0f};  // where it was when it last moved
        double anchorTime = 0.0;
        double spawnTime = 0.0;
        double lifetime = 0.0;  // game seconds alive, until death or the level's end
        float farthest = 0.0f;  // from where it came out
        bool fought = false;
        bool dead = false;
        bool fallen = false;
        bool reported = false;
    };
    struct WatchedKing {
        Engine::Ref<Vitrok::King> king;
        Engine::Ref<Vitrok::King_TargetFind> finder;
        Engine::Ref<Vitrok::King_Attack> attack;
        int strikesAtStart = 0;
        int strikesSeen = 0;
        double quietSince = 0.0;  // since when he has had an enemy in reach and not struck
    };
    struct WatchedLauncher {
        Engine::Ref<Vitrok::BlockLauncher> launcher;
        float spawnDelay = 1.0f;
        double unready = 0.0;  // game seconds without a whole block ready
        bool reported = false;
    };
    struct SkinRecord {
        int units = 0;
        bool walked = false;
        bool fought = false;
    };

    void Prepare();
    void LevelStarted();
    void CheckStart();
    void WatchUnits(double now);
    bool InCrowd(const WatchedUnit& watched, const Engine::Vector3& at) const;
    void WatchKings(double now);
    void WatchLaunchers(double dt);
    void CheckWalking();
    void Violation(std::string what);
    std::string SideName(E_Owner side) const;

    bool _prepared = false;
    bool _playing = false;
    int _level = 0;
    std::vector<WatchedUnit> _units;
    std::vector<WatchedKing> _kings;
    std::vector<WatchedLauncher> _launchers;
    std::vector<std::string> _violations;  // this level's
    int _fallen = 0;
    // Errors logged before the present level: none escapes, from the start or between levels.
    std::size_t _errorsSeen = 0;
    Vitrok::SkinType _skinWorn = Vitrok::SkinType::S1;
    std::vector<SkinRecord> _skins = std::vector<SkinRecord>(Vitrok::kSkinTypeCount);

    // The whole career.
    std::vector<std::array<int, 2>> _strikes;  // per level: the player's king's, the bot's
    std::vector<double> _seconds;
    int _victories = 0;
    int _violationCount = 0;
    std::function<void(const CareerSummary&)> _summarySink;
};

}  // namespace Scenes
