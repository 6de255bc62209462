#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "meta/CoinManager.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// King levels bought with coins; each one shortens the king's beat by a constant factor.
class KingUpgrade : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.KingUpgrade", KingUpgrade, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // The price of the next level: the king level times the cost per level.
    int GetUpgradeCost() const;
    // The factor on the king's beat: the bonus per level to the power of the king level.
    float GetBonusSpeed() const;
    bool TryUpgrade();

private:
    static void Describe(Engine::TypeBuilder<KingUpgrade>& type);

    float _speedBonusPerLevel = 0.95f;
    int _costPerLevel = 150;
    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<CoinManager> _coins;
};

}  // namespace Vitrok
