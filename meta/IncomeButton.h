#pragma once

#include "meta/OfflineIncome.h"
#include "meta/UpgradeButton.h"

namespace Vitrok {

// The menu button of the income upgrade: the income level and the price of the next one.
class IncomeButton : public UpgradeButton {
    ENGINE_COMPONENT("Vitrok.IncomeButton", IncomeButton, UpgradeButton)

public:
    void UpdateReferences(bool sceneObject) override;

protected:
    int Price() const override { return _income->GetUpgradeCost(); }
    int Level() const override { return Stats().IncomeLevel(); }
    bool TryUpgrade() override { return _income->TryUpgrade(); }

private:
    static void Describe(Engine::TypeBuilder<IncomeButton>& type);

    Engine::Ref<OfflineIncome> _income;
};

}  // namespace Vitrok
