#pragma once

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

namespace Scenes {

// Keeps an interface element over a point of the world, as the camera sees it: a tower's health
// bar floats over the tower.
class ScreenAnchor : public Engine::Component {
    ENGINE_COMPONENT("Scenes.ScreenAnchor", ScreenAnchor, Engine::Component)

public:
    Engine::Ref<Engine::Transform> target;
    Engine::Vector3 offset{0.0f};
    Engine::Ref<Engine::Camera> camera;

protected:
    void Start() override { Follow(); }
    void Update() override { Follow(); }

private:
    static void Describe(Engine::TypeBuilder<ScreenAnchor>& type);
    void Follow();
};

}  // namespace Scenes
