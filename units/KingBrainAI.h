#pragma once

#include "core/statemachine/MonoStateMachine.h"
#include "units/King.h"

namespace Vitrok {

// A king's striking: a sensor of enemy units in reach and a state that strikes on a beat.
class KingBrainAI : public Brennock::UniversalSM::MonoStateMachine {
    ENGINE_COMPONENT("Vitrok.KingBrainAI", KingBrainAI, Brennock::UniversalSM::MonoStateMachine)

public:
    Engine::Ref<King> _king;

private:
    static void Describe(Engine::TypeBuilder<KingBrainAI>& type);
};

}  // namespace Vitrok
