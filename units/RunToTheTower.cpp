/*
 * Sends a unit running to the opposing side's tower while its state is current. StartState sets
 * the animation flag and gives the movement one destination, which FixedUpdate there then follows.
 */
#include "units/RunToTheTower.h"

#include "engine/scene/GameObject.h"
#include "units/Manikin.h"
#include "units/ManikinMovement.h"
#include "units/Towers.h"

namespace Vitrok {

void RunToTheTower::Init(Brennock::UniversalSM::MonoStateMachine& stateMachine) {
    BaseState::Init(stateMachine);
    // Read from _stateMachine, not from the argument, so the base Init comes first.
    _manikinAI = _stateMachine.As<ManikinBrainAI>();
}

void RunToTheTower::StartState() {
    ManikinBrainAI& brain = *_manikinAI;
    brain._animator()->SetBool("Running", true);
    // A unit of a side other than the player's heads for the player's tower.
    const E_Owner enemy = brain._manikin->Owner == E_Owner::player ? E_Owner::bot : E_Owner::player;
    const Engine::Ref<MainTower> tower = Towers::Instance()->GetTower(enemy);
    if (!tower) {
        throw Engine::EngineError("Towers has no tower for side " + std::to_string(static_cast<int>(enemy)) +
                                  ": add one to the scene");
    }
    brain._movement->MoveTo(tower->GetTransform().Position());
}

void RunToTheTower::StopState() {
    // Only the animation flag changes here; the movement keeps its destination.
    _manikinAI->_animator()->SetBool("Running", false);
}

}  // namespace Vitrok
