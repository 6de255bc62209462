/*
 * Moves a machine between idle and one running state. Enable validates the list, binds the states,
 * hides the managed objects and hands over to SetState, while Disable stops the state and hides
 * them again. With _monoStateMachine off, states are started and stopped but their objects are
 * left alone.
 */
#include "core/statemachine/MonoStateMachine.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Brennock::UniversalSM {

void MonoStateMachine::Describe(Engine::TypeBuilder<MonoStateMachine>& type) {
    type.Field("_enableOnStart", &MonoStateMachine::_enableOnStart);
    type.Field("_monoStateMachine", &MonoStateMachine::_monoStateMachine);
    type.Field("_states", &MonoStateMachine::_states);
}

void MonoStateMachine::OnEnable() {
    if (_enableOnStart) {
        Enable();
    } else {
        Disable();
    }
}

void MonoStateMachine::OnDisable() {
    Disable();
}

void MonoStateMachine::Enable() {
    // Check the configuration before touching anything, so that a bad template changes nothing.
    if (_states.empty()) {
        throw Engine::EngineError(Description().FullName() + " on '" + Name() + "' has no states");
    }
    for (const Engine::Ref<BaseState>& state : _states) {
        if (!state) {
            throw Engine::EngineError(Description().FullName() + " on '" + Name() +
                                      "' lists an empty or destroyed state");
        }
    }
    // Enabling a running machine restarts its state: SetState below stops it, then starts it
    // again.
    BaseState& chosen = _currentState ? *_currentState : *_states.front();

    // Loop over a copy, as Init is virtual and may lead to a change of _states.
    const auto states = _states;
    for (const Engine::Ref<BaseState>& state : states) {
        state->Init(*this);
        if (ManagesObjectOf(*state)) {
            ShowStateObject(*state, false);
        }
    }
    SetState(chosen);
}

void MonoStateMachine::Disable() {
    if (BaseState* current = _currentState.Get()) {
        current->StopState();
        _currentState = nullptr;
    }
    const auto states = _states;
    for (const Engine::Ref<BaseState>& state : states) {
        // Empty entries are skipped here instead of raising an error, so the remaining objects
        // still get hidden.
        if (state && ManagesObjectOf(*state)) {
            ShowStateObject(*state, false);
        }
    }
}

void MonoStateMachine::SetState(BaseState& state) {
    if (BaseState* current = _currentState.Get()) {
        current->StopState();
        if (_monoStateMachine) {
            ShowStateObject(*current, false);
        }
    }
    // Set before StartState, so CurrentState() already returns the new state while it starts; its
    // object is shown only afterwards.
    _currentState = Engine::Ref<BaseState>(state);
    state.StartState();
    if (_monoStateMachine) {
        ShowStateObject(state, true);
    }
}

void MonoStateMachine::ShowStateObject(BaseState& state, bool shown) const {
    state.GetGameObject().SetActive(shown);
}

}  // namespace Brennock::UniversalSM
