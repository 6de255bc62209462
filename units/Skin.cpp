#include "units/Skin.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Vitrok {

void Skin::Describe(Engine::TypeBuilder<Skin>& type) {
    type.Field("_type", &Skin::_type).Public();
    type.Field("_skinObject", &Skin::_skinObject).Public();
    type.Field("animator", &Skin::animator).Public();
}

void Skin::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        // Hidden skins are wired too: a unit may put any of them on later.
        animator = GetComponentInChildren<Engine::Animator>(true);
    }
}

}  // namespace Vitrok
