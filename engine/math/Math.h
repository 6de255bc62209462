#pragma once

#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/MathTypes.h"

namespace Engine {

// The world is left-handed with y up: x points right, z forward, as seen from the player.
inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

inline Quaternion IdentityRotation() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// Euler angles in degrees, applied about z, then x, then y.
Quaternion FromEulerDegrees(const Vector3& degrees);
// The inverse of FromEulerDegrees, each angle in [0, 360).
Vector3 ToEulerDegrees(const Quaternion& rotation);

// The rotation that turns the forward axis towards `direction`, keeping `up` as close to up as
// it can; the identity for a zero direction.
Quaternion LookRotation(const Vector3& direction, const Vector3& up = kUp);

Matrix4 TranslationRotationScale(const Vector3& position, const Quaternion& rotation,
                                 const Vector3& scale);

}  // namespace Engine
