#pragma once

#include "core/INeedReference.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Vitrok {

class CoinManager;
class GlassPlacer;
class MainTower;
class PlayerStats;
class Towers;

// Ends a level when a tower falls: pays a victory's rewards, announces the result, stops game
// time and clears the battlefield.
class LevelManager : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.LevelManager", LevelManager, Engine::Component)

public:
    // True when the player won: any tower other than the player's fell.
    static Engine::Event<bool> OnLevelEnd;

    void UpdateReferences(bool sceneObject) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelManager>& type);
    void OnTowerDestroy(MainTower& tower);
    void ResetLevel();

    Engine::Ref<Engine::GameObject> _inGameUI;
    float _skinBonusProgress = 0.1f;
    int _victoryBonus = 15;
    Engine::Ref<GlassPlacer> _wall;
    Engine::Ref<Towers> _towers;
    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<CoinManager> _coins;
};

}  // namespace Vitrok
