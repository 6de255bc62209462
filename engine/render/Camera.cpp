/*
 * Derives view and projection matrices from a camera's settings and its object's transform, and
 * uses them to place world points on a screen. WorldToScreenPoint keeps the product of the two
 * matrices in a mutable member, so this const call still writes to the camera. The Describe
 * functions register the public fields by name.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {

namespace {

// The value's bits: settings are compared as they are stored, so that a change is never missed.
std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

}  // namespace

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView).Public();
    type.Field("nearClip", &Camera::nearClip).Public();
    type.Field("farClip", &Camera::farClip).Public();
    type.Field("background", &Camera::background).Public();
    type.Field("renderDepthTexture", &Camera::renderDepthTexture).Public();
}

Matrix4 Camera::Projection(float aspect) const {
    // The floor on the aspect keeps a zero-width screen from causing a division by zero.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-4f), nearClip,
                                 farClip);
}

Matrix4 Camera::View() const {
    const Transform& transform = GetTransform();
    // The scale is fixed at one, so scaling the camera's object does not distort the view.
    return glm::inverse(
        TranslationRotationScale(transform.Position(), transform.Rotation(), Vector3(1.0f)));
}

std::optional<Vector2> Camera::WorldToScreenPoint(const Vector3& point, float width,
                                                  float height) const {
    const float aspect = width / std::max(height, 1.0f);
    const std::uint64_t stamp = GetTransform().Stamp();
    const std::array<std::uint32_t, 4> settings{Bits(aspect), Bits(fieldOfView), Bits(nearClip),
                                                Bits(farClip)};
    // The product is reused only while the stamp and all four settings match; any further value
    // that Projection or View comes to read must join this key.
    if (stamp != _projectionView.stamp || settings != _projectionView.settings) {
        _projectionView = {stamp, settings, Projection(aspect) * View()};
    }
    const Vector4 clip = _projectionView.matrix * Vector4(point, 1.0f);
    // Here w is the distance along the viewing axis, so dividing by zero or a negative value would
    // blow up or mirror the point. Points off screen or outside the clip planes still get a
    // position.
    if (clip.w <= 1e-6f) {
        return std::nullopt;
    }
    const Vector3 ndc = Vector3(clip) / clip.w;
    // Normalised y grows upwards but pixel y downwards, hence the minus: on 800 x 600, (0.5, 0.5)
    // becomes (600, 150).
    return Vector2((ndc.x * 0.5f + 0.5f) * width, (0.5f - ndc.y * 0.5f) * height);
}

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color).Public();
    type.Field("intensity", &Light::intensity).Public();
}

}  // namespace Engine
