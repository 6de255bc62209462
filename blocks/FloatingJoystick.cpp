#include "blocks/FloatingJoystick.h"

#include "engine/scene/GameObject.h"

void FloatingJoystick::Start() {
    Joystick::Start();
    Background().GetGameObject().SetActive(false);
}

void FloatingJoystick::OnDisable() {
    Joystick::OnDisable();
    IsActive = false;
    // Shown again later, the control must look idle until the next touch.
    HideBackground();
}

void FloatingJoystick::HandlePointerDown(const Engine::PointerEvent& event) {
    Engine::UiRect& background = Background();
    background.MoveCenterTo(event.position);
    background.GetGameObject().SetActive(true);
    IsActive = true;
    OnPointerDownE.Raise();
    Joystick::HandleDrag(event);
}

void FloatingJoystick::HandlePointerUp(const Engine::PointerEvent& event) {
    IsActive = false;
    Background().GetGameObject().SetActive(false);
    try {
        OnPointerUpE.Raise();
    } catch (...) {
        // A failing listener must not leave the values of a lifted finger behind.
        Joystick::HandlePointerUp(event);
        throw;
    }
    Joystick::HandlePointerUp(event);
}

void FloatingJoystick::HideBackground() {
    if (const Engine::Ref<Engine::UiRect>& background = BackgroundRect()) {
        background->GetGameObject().SetActive(false);
    }
}
