/*
 * Binds a state to its machine and turns a transition index into a switch. Init has to run before
 * ExitState, because the machine reference starts empty.
 */
#include "core/statemachine/BaseState.h"

#include <string>

#include "core/statemachine/MonoStateMachine.h"
#include "engine/reflection/TypeBuilder.h"

namespace Brennock::UniversalSM {

void BaseState::Describe(Engine::TypeBuilder<BaseState>& type) {
    type.Field("IsIndependent", &BaseState::IsIndependent).Public();
    type.Field("_transitions", &BaseState::_transitions);
}

void BaseState::Init(MonoStateMachine& stateMachine) {
    _stateMachine = Engine::Ref<MonoStateMachine>(stateMachine);
}

void BaseState::ExitState(int transition) {
    MonoStateMachine& machine = *_stateMachine;
    // Checked before the switch: with two transitions only 0 and 1 get through to SetState.
    const Engine::Ref<BaseState>& next =
        Engine::At(_transitions, transition, "transitions of " + Description().FullName() + " on '" + Name() + "'");
    machine.SetState(*next);
}

}  // namespace Brennock::UniversalSM
