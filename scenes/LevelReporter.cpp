#include "scenes/LevelReporter.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "level/LevelManager.h"

namespace Scenes {

void LevelReporter::Describe(Engine::TypeBuilder<LevelReporter>& type) {
    type.Field("wall", &LevelReporter::wall).Public();
    type.Field("stats", &LevelReporter::stats).Public();
    type.Field("career", &LevelReporter::career).Public();
}

void LevelReporter::Configure(int levels, std::function<void(const LevelReport&)> sink) {
    _levels = levels;
    _sink = std::move(sink);
}

void LevelReporter::OnEnable() {
    // Before the level flow's own listeners clear the wall: subscribed at the scene's start.
    Vitrok::LevelManager::OnLevelEnd.Subscribe(*this, &LevelReporter::LevelEnded);
}

void LevelReporter::OnDisable() {
    Vitrok::LevelManager::OnLevelEnd.Unsubscribe(*this, &LevelReporter::LevelEnded);
}

void LevelReporter::LevelEnded(bool victory) {
    // Game time stands between levels, so the game time since the last end is this level's.
    const double now = GetWorld().GetTime().Now();
    LevelReport report;
    report.number = ++_ended;
    report.victory = victory;
    report.seconds = now - _levelStart;
    report.playerUnits = wall->SpawnCount(E_Owner::player);
    report.botUnits = wall->SpawnCount(E_Owner::bot);
    report.neutralUnits = wall->SpawnCount(E_Owner::neutral);
    report.coins = stats->EarnedCoins;
    if (CareerCheck* check = career.Get()) {
        check->LevelEnded(report);
    }
    _levelStart = now;
    if (_sink) {
        _sink(report);
    }
    if (_levels > 0 && _ended >= _levels) {
        GetWorld().Quit();
    }
}

}  // namespace Scenes
