#pragma once

#include "meta/KingUpgrade.h"
#include "meta/UpgradeButton.h"

namespace Vitrok {

// The menu button of the king upgrade: the king level and the price of the next one.
class KingUpgradeButton : public UpgradeButton {
    ENGINE_COMPONENT("Vitrok.KingUpgradeButton", KingUpgradeButton, UpgradeButton)

public:
    void UpdateReferences(bool sceneObject) override;

protected:
    int Price() const override { return _king->GetUpgradeCost(); }
    int Level() const override { return Stats().KingLevel(); }
    bool TryUpgrade() override { return _king->TryUpgrade(); }

private:
    static void Describe(Engine::TypeBuilder<KingUpgradeButton>& type);

    Engine::Ref<KingUpgrade> _king;
};

}  // namespace Vitrok
