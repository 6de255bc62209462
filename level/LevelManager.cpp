/*
 * Handles a tower's destruction from start to finish in one call. OnTowerDestroy decides the
 * result from the tower's owner, writes a victory's rewards, raises OnLevelEnd, then stops time
 * and resets. The rewards must come before the event, because LevelEndSave saves and the result
 * panel opens in response to it.
 */
#include "level/LevelManager.h"

#include "core/Arithmetic.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "meta/CoinManager.h"
#include "meta/PlayerStats.h"
#include "units/MainTower.h"
#include "units/Towers.h"
#include "wall/GlassPlacer.h"

namespace Vitrok {

Engine::Event<bool> LevelManager::OnLevelEnd;

void LevelManager::Describe(Engine::TypeBuilder<LevelManager>& type) {
    type.Field("_inGameUI", &LevelManager::_inGameUI);
    type.Field("_skinBonusProgress", &LevelManager::_skinBonusProgress);
    type.Field("_victoryBonus", &LevelManager::_victoryBonus);
    type.Field("_wall", &LevelManager::_wall);
    type.Field("_towers", &LevelManager::_towers);
    type.Field("_stats", &LevelManager::_stats);
    type.Field("_coins", &LevelManager::_coins);
}

void LevelManager::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        return;
    }
    Engine::World& world = GetWorld();
    _wall = world.FindObjectOfType<GlassPlacer>(true);
    _towers = world.FindObjectOfType<Towers>(true);
    _stats = world.FindObjectOfType<PlayerStats>(true);
    _coins = world.FindObjectOfType<CoinManager>(true);
}

void LevelManager::OnEnable() {
    MainTower::OnDestroy.Subscribe(*this, &LevelManager::OnTowerDestroy);
}

void LevelManager::OnDisable() {
    MainTower::OnDestroy.Unsubscribe(*this, &LevelManager::OnTowerDestroy);
}

void LevelManager::OnTowerDestroy(MainTower& tower) {
    // The owner is that of the fallen tower, so a bot's tower gives true and the player's gives
    // false.
    const bool victory = tower.Owner != E_Owner::player;
    if (victory) {
        PlayerStats& stats = *_stats;
        // At the largest int the level stays there instead of wrapping round.
        stats.SetCurrentLevel(SaturatingAdd(stats.CurrentLevel(), 1));
        _coins->AddEarnedCoins(_victoryBonus);
        // With the default step of 0.1, a progress of 0.3 becomes about 0.4; no cap is applied
        // here, and BonusSkin resets it once it is full.
        stats.SetSkinBonusProgress(stats.SkinBonusProgress() + _skinBonusProgress);
    }
    OnLevelEnd.Raise(victory);
    GetWorld().GetTime().SetTimeScale(0.0f);
    ResetLevel();
}

void LevelManager::ResetLevel() {
    _inGameUI->SetActive(false);
    _wall->Reset();
}

}  // namespace Vitrok
