#pragma once

#include <memory>

#include "core/INeedReference.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// What the menu's upgrade buttons share: a level, the price of the next one, a background that
// tells whether the balance covers it, and a purchase on press. Each button names its upgrade.
class UpgradeButton : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.UpgradeButton", UpgradeButton, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    // Level, price, and the disabled background while the balance is below the price.
    void UpdateUI();
    // Bound to the button: buys a level when the balance allows. It stays pressable while it
    // shows the disabled background; the purchase itself refuses.
    void OnPress();
    // Refreshes after the start-up load, which writes the record without events.
    void OnEndLoad();

protected:
    UpgradeButton() = default;
    void OnEnable() override;
    void OnDisable() override;

    // The upgrade's own part: the price of its next level, its level now, and the purchase.
    virtual int Price() const = 0;
    virtual int Level() const = 0;
    virtual bool TryUpgrade() = 0;

    const PlayerStats& Stats() const { return *_stats; }

private:
    static void Describe(Engine::TypeBuilder<UpgradeButton>& type);
    void CoinChange(int coins);

    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<Engine::Text> _costText;
    Engine::Ref<Engine::Image> _background;
    std::shared_ptr<Engine::Sprite> _default;
    std::shared_ptr<Engine::Sprite> _disabled;
    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
