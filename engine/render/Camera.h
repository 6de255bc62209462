#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

// A perspective camera looking along its object's forward axis.
class Camera : public Component {
    ENGINE_COMPONENT("Camera", Camera, Component)

public:
    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.55f, 0.78f, 0.95f, 1.0f};
    // Whether the camera also renders a depth texture for effects that read scene depth.
    bool renderDepthTexture = false;

    // The projection of the view, for a screen of `aspect` (width over height). The camera looks
    // along its object's +z (the world is left-handed).
    Matrix4 Projection(float aspect) const;
    Matrix4 View() const;
    // Where a world point shows on a screen of `width` x `height` pixels, from its top-left
    // corner; none for a point behind the camera.
    std::optional<Vector2> WorldToScreenPoint(const Vector3& point, float width,
                                              float height) const;

private:
    static void Describe(TypeBuilder<Camera>& type);

    // The product of projection and view as last computed, and what it was computed from: a
    // camera that stays put is asked for points of the world every frame.
    struct ProjectionView {
        std::uint64_t stamp = ~std::uint64_t{0};
        std::array<std::uint32_t, 4> settings{};  // aspect, field of view, near and far, as bits
        Matrix4 matrix{1.0f};
    };
    mutable ProjectionView _projectionView;
};

// A directional light shining along its object's forward axis.
class Light : public Component {
    ENGINE_COMPONENT("Light", Light, Component)

public:
    Color color = Color::White();
    float intensity = 1.0f;

private:
    static void Describe(TypeBuilder<Light>& type);
};

}  // namespace Engine
