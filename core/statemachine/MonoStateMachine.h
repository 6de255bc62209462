#pragma once

#include <vector>

#include "core/statemachine/BaseState.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Brennock::UniversalSM {

// A state machine whose states are components, as a rule each on a scene object of its own.
// It is idle (no current state) or runs one state.
class MonoStateMachine : public Engine::Component {
    ENGINE_COMPONENT("Brennock.UniversalSM.MonoStateMachine", MonoStateMachine, Engine::Component)

public:
    // Binds every state and starts the current state, or the entry state when none runs.
    // An engine error, with nothing changed, when the states are missing.
    virtual void Enable();
    // Stops the current state and forgets it.
    virtual void Disable();
    // Stops the current state and starts `state`, even when it is the current one.
    virtual void SetState(BaseState& state);

    BaseState* CurrentState() const { return _currentState.Get(); }

protected:
    MonoStateMachine() = default;

    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<MonoStateMachine>& type);

    void ShowStateObject(BaseState& state, bool shown) const;
    bool ManagesObjectOf(const BaseState& state) const {
        return _monoStateMachine && !state.IsIndependent;
    }

    bool _enableOnStart = false;
    bool _monoStateMachine = false;
    std::vector<Engine::Ref<BaseState>> _states;
    Engine::Ref<BaseState> _currentState;
};

}  // namespace Brennock::UniversalSM
