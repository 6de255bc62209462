#pragma once

#include "engine/scene/Component.h"

namespace Brennock::UniversalSM {

// A state machine base without fields whose first-frame and frame hooks do nothing; kept for
// machines driven by hand.
class StateMachine : public Engine::Component {
    ENGINE_COMPONENT("Brennock.UniversalSM.StateMachine", StateMachine, Engine::Component)

protected:
    StateMachine() = default;

    void Start() override {}
};

}  // namespace Brennock::UniversalSM
