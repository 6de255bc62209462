/*
 * Widens the camera's vertical field of view on screens narrower than the reference aspect, so
 * that the same width stays visible.
 */
#include "scenes/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

namespace Scenes {

void CameraFit::Describe(Engine::TypeBuilder<CameraFit>& type) {
    type.Field("fieldOfView", &CameraFit::fieldOfView).Public();
    type.Field("referenceAspect", &CameraFit::referenceAspect).Public();
}

float CameraFit::FieldOfViewFor(float aspect) const {
    // The negated test also catches NaN, as from a screen of 0 by 0.
    if (!(aspect > 0.0f) || aspect >= referenceAspect) {
        return fieldOfView;
    }
    // The same horizontal half-angle on a narrower screen needs a taller vertical one.
    const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f) * referenceAspect / aspect;
    // For 60 degrees and a reference aspect of 0.5, an aspect of 0.25 gives about 98 degrees; the
    // cap holds extremely narrow screens short of 180.
    return std::min(glm::degrees(2.0f * std::atan(halfHeight)), 170.0f);
}

void CameraFit::Fit() {
    const Engine::Vector2 screen = GetWorld().GetUi().ScreenSize();
    if (const Engine::Ref<Engine::Camera> camera = GetComponent<Engine::Camera>()) {
        camera->fieldOfView = FieldOfViewFor(screen.x / screen.y);
    }
}

}  // namespace Scenes
