/*
 * Starts a unit off with a jump and leaves the state when the jump completes. StartState switches
 * the physics on before it asks for the jump, and the jump's callback leads to OnJumpEnd.
 */
#include "units/WakeUp.h"

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "units/ManikinMovement.h"

namespace Vitrok {

namespace {
constexpr float kJumpReach = 3.0f;
constexpr float kJumpPower = 1.0f;
}  // namespace

void WakeUp::Describe(Engine::TypeBuilder<WakeUp>& type) {
    type.Field("_jumpDuration", &WakeUp::_jumpDuration);
}

void WakeUp::Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) {
    BaseState::Init(stateMachine);
    _manikinAI = _stateMachine.As<ManikinBrainAI>();
}

void WakeUp::StartState() {
    ManikinBrainAI& brain = *_manikinAI;
    brain._animator()->SetTrigger("Jump");
    ManikinMovement& movement = *brain._movement;
    movement.Enable();
    // From (2, 0, 5) facing along +z, the landing point is (2, 0, 8).
    const Engine::Vector3 target = GetTransform().Position() + GetTransform().Forward() * kJumpReach;
    movement.JumpTo(target, kJumpPower, _jumpDuration, [this] { OnJumpEnd(); });
}

void WakeUp::OnJumpEnd() {
    ExitState(0);
}

}  // namespace Vitrok
