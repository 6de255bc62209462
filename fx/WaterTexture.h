#pragma once

#include <memory>

#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace Vitrok {

// Scrolls the main texture of a water surface so that its foam drifts, on game time.
class WaterTexture : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.WaterTexture", WaterTexture, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

protected:
    void Awake() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<WaterTexture>& type);

    Engine::Vector2 _foamSpeed{0.0f};
    Engine::Ref<Engine::Renderer> _renderer;
    std::shared_ptr<Engine::Material> _material;  // runtime: this renderer's own copy
};

}  // namespace Vitrok
