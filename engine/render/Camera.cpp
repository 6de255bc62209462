#include "engine/render/Camera.h"

namespace Engine {

void Camera::Describe(TypeBuilder<Camera>& type) {
    type.Field("fieldOfView", &Camera::fieldOfView).Public();
    type.Field("nearClip", &Camera::nearClip).Public();
    type.Field("farClip", &Camera::farClip).Public();
    type.Field("background", &Camera::background).Public();
    type.Field("renderDepthTexture", &Camera::renderDepthTexture).Public();
}

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("color", &Light::color).Public();
    type.Field("intensity", &Light::intensity).Public();
}

}  // namespace Engine
