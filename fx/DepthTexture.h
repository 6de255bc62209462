#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/Component.h"

// Makes the camera on its own object render a depth texture, which depth-based effects read.
class DepthTexture : public Engine::Component {
    ENGINE_COMPONENT("DepthTexture", DepthTexture, Engine::Component)

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Camera> cam;
};
