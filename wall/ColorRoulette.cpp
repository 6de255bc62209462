/*
 * Turns a wheel with a tween and gives the player's side the colour that ends up nearest the
 * arrow. Spin starts the tween, its completion calls Complete, and Complete passes the selected
 * colour to the owner pool. The points, arrow and pool must be wired before a spin ends.
 */
#include "wall/ColorRoulette.h"

#include "engine/Error.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Tweens.h"

namespace Vitrok {

void ColorRoulette::Describe(Engine::TypeBuilder<ColorRoulette>& type) {
    type.Field("_rotateSpeed", &ColorRoulette::_rotateSpeed);
    type.Field("_arrow", &ColorRoulette::_arrow);
    type.Field("_ownerPool", &ColorRoulette::_ownerPool);
    type.Field("_points", &ColorRoulette::_points);
}

void ColorRoulette::UpdateReferences(bool sceneObject) {
    _points = GetComponentsInChildren<ColorPoint>();
    if (sceneObject) {
        _ownerPool = GetWorld().FindObjectOfType<OwnerPool>(true);
    }
}

void ColorRoulette::Spin() {
    Engine::Transform& wheel = GetTransform();
    // The target is relative to the present angle: from 10 degrees it is -313.5. A full turn less
    // 323.5 leaves 36.5, so each spin comes to rest 36.5 degrees further round in the positive
    // direction.
    const float z = wheel.EulerAngles().z;
    const Engine::Ref<ColorRoulette> self(this);
    GetWorld()
        .GetTweens()
        .LocalRotateTo(wheel, Engine::Vector3(0.0f, 0.0f, z - kSpinDegrees), _rotateSpeed)
        .SetEase(Engine::Ease::Linear)
        .SetUnscaled()
        .SetOwner(*this)
        .OnComplete([self] {
            // The wheel may be gone by the time the tween ends, hence the handle instead of a bare
            // pointer.
            if (self) {
                self->Complete();
            }
        });
}

void ColorRoulette::OnDisable() {
    // Spin made its tween on this same transform, which is how it is found here.
    GetWorld().GetTweens().Kill(GetTransform(), false);
}

void ColorRoulette::Complete() {
    _ownerPool->SetColorTo(E_Owner::player, GetSelectedColor());
}

Engine::Color ColorRoulette::GetSelectedColor() const {
    if (_points.empty()) {
        throw Engine::EngineError(
            "ColorRoulette has no ColorPoint: put at least one active point on the wheel");
    }
    const Engine::Vector3 arrow = _arrow->Position();
    const ColorPoint* best = nullptr;
    float bestDistance = 0.0f;
    for (const Engine::Ref<ColorPoint>& point : _points) {
        const float distance = glm::distance(arrow, point->GetTransform().Position());
        // The first point is taken whatever its distance, so best is set after the loop. Distances
        // 2, 1, 1 select the second point.
        if (!best || distance < bestDistance) {
            best = point.Get();
            bestDistance = distance;
        }
    }
    return best->ManikinColor;
}

}  // namespace Vitrok
