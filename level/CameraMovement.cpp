/*
 * Stores two references, the camera found at reference time and the latest zoom target, and hands
 * them out through getters.
 */
#include "level/CameraMovement.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

void CameraMovement::Describe(Engine::TypeBuilder<CameraMovement>& type) {
    type.Field("_camera", &CameraMovement::_camera);
}

void CameraMovement::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _camera = GetComponentInChildren<Engine::Camera>(true);
    }
}

void CameraMovement::ZoomTo(Engine::Transform& target) {
    // A later call replaces the earlier target.
    _targetTransform = Engine::Ref<Engine::Transform>(target);
}
