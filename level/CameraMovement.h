#pragma once

#include "core/INeedReference.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// Holds the game's camera and a zoom target. Nothing moves the camera yet: the target is kept
// for the camera motion to come.
class CameraMovement : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("CameraMovement", CameraMovement, Engine::Component)

public:
    // The camera is the first one on this object or its children, inactive ones included.
    void UpdateReferences(bool sceneObject) override;

    // Keeps `target` as the zoom target.
    void ZoomTo(Engine::Transform& target);

    const Engine::Ref<Engine::Camera>& GetCamera() const { return _camera; }
    const Engine::Ref<Engine::Transform>& TargetTransform() const { return _targetTransform; }

private:
    static void Describe(Engine::TypeBuilder<CameraMovement>& type);

    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _targetTransform;  // runtime
};
