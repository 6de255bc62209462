#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace Brennock::UniversalSM {

class MonoStateMachine;

// One state of a machine, as a component of its own. A state leaves by an index into its own
// transitions, so the graph of a character is data of its template.
class BaseState : public Engine::Component {
    ENGINE_COMPONENT("Brennock.UniversalSM.BaseState", BaseState, Engine::Component)

public:
    // When set, the machine's enable and disable sweeps never deactivate this state's object:
    // a sensor keeps working whatever state is current.
    bool IsIndependent = false;

    // Runs when the state becomes current.
    virtual void StartState() {}
    // Runs when the state stops being current.
    virtual void StopState() {}
    // Binds the state to its machine; overrides store it too.
    virtual void Init(MonoStateMachine& stateMachine);
    // Switches the machine to transition `transition`: an engine error, with nothing changed,
    // for an index outside the transitions or a state that was never bound.
    virtual void ExitState(int transition);

protected:
    BaseState() = default;

    std::vector<Engine::Ref<BaseState>> _transitions;
    Engine::Ref<MonoStateMachine> _stateMachine;

private:
    static void Describe(Engine::TypeBuilder<BaseState>& type);
};

}  // namespace Brennock::UniversalSM
