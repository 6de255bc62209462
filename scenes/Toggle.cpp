/*
 * Switches lists of objects on and off together, and moves interface elements around a turning
 * parent.
 */
#include "scenes/Toggle.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace Scenes {

void Toggle::Describe(Engine::TypeBuilder<Toggle>& type) {
    type.Field("targets", &Toggle::targets).Public();
}

void Toggle::Show() {
    SetShown(true);
}

void Toggle::Hide() {
    SetShown(false);
}

// An empty list does nothing; each entry must refer to an object.
void Toggle::SetShown(bool shown) {
    for (const Engine::Ref<Engine::GameObject>& target : targets) {
        target->SetActive(shown);
    }
}

void WheelSpoke::Follow() {
    const Engine::Transform& transform = GetTransform();
    const Engine::Transform* wheel = transform.Parent();
    // A wheel turned 90° about z carries a spoke from (100, 0) to (0, 100).
    const Engine::Vector3 turned = (wheel ? wheel->LocalRotation() : Engine::IdentityRotation()) * transform.LocalPosition();
    GetComponent<Engine::UiRect>()->SetAnchoredPosition(Engine::Vector2(turned.x, turned.y));
}

}  // namespace Scenes
