/*
 * Finds the income object that the price and upgrade overrides rely on.
 */
#include "meta/IncomeButton.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void IncomeButton::Describe(Engine::TypeBuilder<IncomeButton>& type) {
    type.Field("_income", &IncomeButton::_income);
}

void IncomeButton::UpdateReferences(bool sceneObject) {
    // This override replaces the base's lookup, which runs only because it is called here.
    UpgradeButton::UpdateReferences(sceneObject);
    if (sceneObject) {
        _income = GetWorld().FindObjectOfType<OfflineIncome>(true);
    }
}

}  // namespace Vitrok
