/*
 * Projects the target's world position plus an offset to the screen and centres this object's
 * rectangle there, once at start and then on each update. The screen size is read anew each time,
 * so a resize is followed.
 */
#include "scenes/ScreenAnchor.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace Scenes {

void ScreenAnchor::Describe(Engine::TypeBuilder<ScreenAnchor>& type) {
    type.Field("target", &ScreenAnchor::target).Public();
    type.Field("offset", &ScreenAnchor::offset).Public();
    type.Field("camera", &ScreenAnchor::camera).Public();
}

void ScreenAnchor::Follow() {
    const Engine::Vector2 screen = GetWorld().GetUi().ScreenSize();
    const auto point = camera->WorldToScreenPoint(target->Position() + offset, screen.x, screen.y);
    // Without a projected point the element stays where it was last put.
    if (point) {
        GetComponent<Engine::UiRect>()->MoveCenterTo(*point);
    }
}

}  // namespace Scenes
