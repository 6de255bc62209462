/*
 * Links the joystick, the arc and the launcher. UpdateAim reads the stick, stores the velocity and
 * redraws the arc; letting go of the stick raises the event that runs LaunchBlock, which takes its
 * target from the arc's cross and not from the stored velocity. The references have to be filled
 * in before the component is enabled, since OnEnable subscribes to the joystick.
 */
#include "blocks/Aiming.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Vitrok {

// `_force` is not registered, as UpdateAim computes it anew each time.
void Aiming::Describe(Engine::TypeBuilder<Aiming>& type) {
    type.Field("_throwMultiplier", &Aiming::_throwMultiplier);
    type.Field("_horizontalAim", &Aiming::_horizontalAim);
    type.Field("_verticalAim", &Aiming::_verticalAim);
    type.Field("_leftBorder", &Aiming::_leftBorder);
    type.Field("_rightBorder", &Aiming::_rightBorder);
    type.Field("_basePosition", &Aiming::_basePosition);
    type.Field("_trajectory", &Aiming::_trajectory);
    type.Field("_launcher", &Aiming::_launcher);
    type.Field("_joystick", &Aiming::_joystick);
}

// Runs the same for scene objects and templates. The base position is not looked up here; it has
// to be set in the scene.
void Aiming::UpdateReferences(bool /*sceneObject*/) {
    _trajectory = GetComponentInChildren<Trajectory>();
    _launcher = GetComponentInChildren<BlockLauncher>();
    _joystick = GetComponentInChildren<FloatingJoystick>();
}

void Aiming::OnEnable() {
    if (!_joystick) {
        throw Engine::EngineError("Aiming on '" + Name() +
                                  "' has no joystick: put a FloatingJoystick under its object");
    }
    _joystick->OnPointerUpE.Subscribe(*this, &Aiming::LaunchBlock);
}

// Mirrors OnEnable, so that enabling again does not leave two subscriptions and launch twice per
// release. The joystick may be absent here.
void Aiming::OnDisable() {
    if (_joystick) {
        _joystick->OnPointerUpE.Unsubscribe(*this, &Aiming::LaunchBlock);
    }
}

void Aiming::Enable() {
    if (!_trajectory->IsEnabled() && _launcher->IsReady) {
        _trajectory->Enable();
    }
}

void Aiming::Disable() {
    if (_trajectory->IsEnabled()) {
        _trajectory->Disable();
    }
}

void Aiming::UpdateAim() {
    const float v = _joystick->Vertical();
    float h = _joystick->Horizontal();
    const Engine::Transform& base = BasePosition();
    // Forward speed does not depend on the stick. With multipliers of 10 forward, 4 sideways and 6
    // up, borders of -1 and 1, and a stick at h = 1.5, v = 0.5, the velocity is 10 forward, 4
    // right and 3 up.
    Engine::Vector3 f = base.Forward() * _throwMultiplier;
    // Lower bound first, then upper: borders set the wrong way round still give one answer.
    if (h < _leftBorder) {
        h = _leftBorder;
    }
    // With the borders swapped, say left 1 and right -1, every input ends at the right border: 0
    // is raised to 1, then lowered to -1.
    if (h > _rightBorder) {
        h = _rightBorder;
    }
    f += base.Right() * (h * _horizontalAim);
    f += base.Up() * (v * _verticalAim);
    _force = f;
    _trajectory->UpdateTraj(base.Position(), f);
}

void Aiming::LaunchBlock() {
    _launcher->PushBlockToPos(_trajectory->GetCrossPosition());
}

Engine::Transform& Aiming::BasePosition() const {
    if (!_basePosition) {
        throw Engine::EngineError("Aiming on '" + Name() +
                                  "' has no base position: set '_basePosition' in the scene");
    }
    return *_basePosition;
}

}  // namespace Vitrok
