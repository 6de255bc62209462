/*
 * Polls the joystick each frame instead of listening to its events, so Enable and Disable are
 * called again on every frame the state lasts, not just when it changes.
 */
#include "blocks/ThrowBlocks.h"

#include "engine/reflection/TypeBuilder.h"

namespace Vitrok {

void ThrowBlocks::Describe(Engine::TypeBuilder<ThrowBlocks>& type) {
    type.Field("_joystick", &ThrowBlocks::_joystick);
    type.Field("_aiming", &ThrowBlocks::_aiming);
}

void ThrowBlocks::UpdateReferences(bool /*sceneObject*/) {
    _joystick = GetComponentInChildren<FloatingJoystick>();
    _aiming = GetComponentInChildren<Aiming>();
}

void ThrowBlocks::Update() {
    if (_joystick->IsActive) {
        _aiming->Enable();
        _aiming->UpdateAim();
    } else {
        _aiming->Disable();
    }
}

}  // namespace Vitrok
