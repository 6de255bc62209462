#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"

namespace Vitrok {

class MainTower;

// The battle's balance: the enemy tower's share of the two towers' combined health.
class ProgressBar : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.ProgressBar", ProgressBar, Engine::Component)

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<ProgressBar>& type);

    void Reset();
    void OnHealthChange(MainTower& tower);
    void UpdateUI();

    Engine::Ref<MainTower> _playerTower;
    Engine::Ref<MainTower> _enemyTower;
    Engine::Ref<Engine::Image> _imageFiller;
    int _playerHealth = 0;
    int _enemyHealth = 0;
};

}  // namespace Vitrok
