#include "engine/math/Math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {

float Wrap360(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion FromEulerDegrees(const Vector3& degrees) {
    const Vector3 radians = glm::radians(degrees);
    const Quaternion x = glm::angleAxis(radians.x, kRight);
    const Quaternion y = glm::angleAxis(radians.y, kUp);
    const Quaternion z = glm::angleAxis(radians.z, kForward);
    return y * x * z;
}

Vector3 ToEulerDegrees(const Quaternion& q) {
    // Decomposes R = Ry * Rx * Rz: the element (1,2) of R is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm is column-major: m[column][row].
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole turn about the vertical into y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quaternion LookRotation(const Vector3& direction, const Vector3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f) {
        return IdentityRotation();
    }
    const Vector3 forward = direction / length;
    Vector3 right = glm::cross(up, forward);
    if (glm::length(right) < 1e-6f) {
        // Looking straight up or down: any right axis perpendicular to forward will do.
        right = glm::cross(kForward, forward);
        if (glm::length(right) < 1e-6f) {
            right = kRight;
        }
    }
    right = glm::normalize(right);
    const Vector3 trueUp = glm::cross(forward, right);
    const glm::mat3 basis(right, trueUp, forward);
    return glm::normalize(glm::quat_cast(basis));
}

Matrix4 TranslationRotationScale(const Vector3& position, const Quaternion& rotation,
                                 const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

}  // namespace Engine
