/*
 * Looks up the scene's king upgrade once the base button has wired itself; the price, level and
 * purchase overrides then work through that reference.
 */
#include "meta/KingUpgradeButton.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"

namespace Vitrok {

void KingUpgradeButton::Describe(Engine::TypeBuilder<KingUpgradeButton>& type) {
    type.Field("_king", &KingUpgradeButton::_king);
}

void KingUpgradeButton::UpdateReferences(bool sceneObject) {
    UpgradeButton::UpdateReferences(sceneObject);
    if (sceneObject) {
        _king = GetWorld().FindObjectOfType<KingUpgrade>(true);
    }
}

}  // namespace Vitrok
