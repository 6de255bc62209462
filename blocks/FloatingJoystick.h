#pragma once

#include "engine/events/Event.h"
#include "engine/ui/Joystick.h"

// The player's control in battle: invisible until its area is touched, then shown centred under
// the finger; it reports two axes while the finger drags and hides again when the finger lifts.
class FloatingJoystick : public Engine::Joystick {
    ENGINE_COMPONENT("FloatingJoystick", FloatingJoystick, Engine::Joystick)

public:
    // A finger is down on the joystick.
    bool IsActive = false;
    // Raised when the finger lifts: listeners see IsActive false and the last drag's values.
    Engine::Event<> OnPointerUpE;
    // Raised when the finger touches, before the values are computed for the touch point.
    Engine::Event<> OnPointerDownE;

protected:
    // The control's own start-up, then the background is hidden until the first touch.
    void Start() override;
    // A press cut short by hiding the control ends without the release event: idle again.
    void OnDisable() override;

    void HandlePointerDown(const Engine::PointerEvent& event) override;
    void HandlePointerUp(const Engine::PointerEvent& event) override;

private:
    void HideBackground();
};
