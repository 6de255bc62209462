#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "meta/CoinManager.h"
#include "meta/IncomePanel.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// Coins earned while the game is closed: every save stamps the moment in the record, and the
// start-up load offers coins per whole minute since then, times the income level. The income
// level is bought with coins.
class OfflineIncome : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.OfflineIncome", OfflineIncome, Engine::Component)

public:
    // Rewards below this are not offered.
    static constexpr int kLeastOffer = 60;

    void UpdateReferences(bool sceneObject) override;

    // The price of the next level: the income level times the cost per level.
    int GetUpgradeCost() const;
    bool TryUpgrade();
    // The reward computed at the last start-up load.
    int Reward() const { return _reward; }

    // Stamps the record's LastLogin with the device's local date and time.
    void OnBeginSave();
    // Computes the reward for the time since LastLogin and offers it when it is large enough.
    void OnEndLoad();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<OfflineIncome>& type);
    int WholeMinutesAway() const;

    int _costPerLevel = 100;
    int _coinsPerMinute = 0;
    int _reward = 0;  // runtime
    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<CoinManager> _coins;
    Engine::Ref<IncomePanel> _panel;
};

}  // namespace Vitrok
