/*
 * Checks how a state machine component starts, switches, stops and refuses bad setups, by watching
 * what its states record. Build makes an inactive character with one child object per state and
 * fills in the machine's settings and state list by reflection; Show then activates the character,
 * which may start the machine. Recorders write to the fixture's journal whether their own object
 * was active when they were called, so one string shows both the order of calls and the moment of
 * showing or hiding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/statemachine/MonoStateMachine.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

using Brennock::UniversalSM::BaseState;
using Brennock::UniversalSM::MonoStateMachine;
using Engine::GameObject;
using Engine::World;
using Journal = std::vector<std::string>;

class Machine : public MonoStateMachine {
    ENGINE_COMPONENT("Testing.Machine", Machine, MonoStateMachine)
};

// Records StartState and StopState with whether its object was active at that moment.
class Recorder : public BaseState {
    ENGINE_COMPONENT("Testing.Recorder", Recorder, BaseState)

public:
    // Has to be set before the state is started or stopped, because Record uses it without a
    // check; AddState does so right after creation.
    Journal* journal = nullptr;
    std::string label;

    void StartState() override { Record("start"); }
    void StopState() override { Record("stop"); }

private:
    void Record(const std::string& what) {
        // Read at the moment of the call: a start that comes before its object is shown gives
        // "start A (hidden)", a stop that comes before hiding gives "stop A (shown)".
        const bool active = GetGameObject().ActiveSelf();
        journal->push_back(what + " " + label + (active ? " (shown)" : " (hidden)"));
    }
};

struct StateMachineTest : ::testing::Test {
    // Declared before the world and so destroyed after it, which keeps the recorders' pointers
    // valid while the world is torn down.
    Journal journal;
    World world;
    GameObject* character = nullptr;
    Machine* machine = nullptr;

    // Needs character to be set, since the new object becomes its child. The state is not added to
    // the machine's list here; Build does that, and the test of configuration errors relies on the
    // difference.
    Recorder& AddState(const std::string& label) {
        GameObject& object = world.CreateObject(label, &character->GetTransform());
        Recorder& state = object.AddComponent<Recorder>();
        state.journal = &journal;
        state.label = label;
        return state;
    }

    // Builds a character whose machine lists `labels`, with the given settings, all inactive
    // until Show() so that the activation hook runs with the graph in place.
    std::vector<Recorder*> Build(const std::vector<std::string>& labels, bool enableOnStart, bool mono) {
        character = &world.CreateObject("Character");
        character->SetActive(false);
        machine = &character->AddComponent<Machine>();
        std::vector<Recorder*> states;
        std::vector<Engine::Object*> listed;
        for (const std::string& label : labels) {
            states.push_back(&AddState(label));
            listed.push_back(states.back());
        }
        Engine::SetField(*machine, "_enableOnStart", enableOnStart);
        Engine::SetField(*machine, "_monoStateMachine", mono);
        Engine::SetRefs(*machine, "_states", listed);
        return states;
    }

    static void Link(Recorder& from, std::vector<Engine::Object*> to) { Engine::SetRefs(from, "_transitions", to); }
    void Show() { character->SetActive(true); }
};

TEST_F(StateMachineTest, ActivationStartsTheEntryStateWithOnlyItsObjectShown) {
    auto states = Build({"A", "B"}, true, true);
    Show();
    EXPECT_EQ(journal, (Journal{"start A (hidden)"})) << "StartState runs before its object is shown";
    EXPECT_TRUE(states[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(states[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(machine->CurrentState(), states[0]);
}

TEST_F(StateMachineTest, ExitStateStopsHidesThenStartsShows) {
    auto states = Build({"A", "B"}, true, true);
    Link(*states[0], {states[1]});
    Show();
    journal.clear();
    states[0]->ExitState(0);
    EXPECT_EQ(journal, (Journal{"stop A (shown)", "start B (hidden)"}));
    EXPECT_FALSE(states[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(states[1]->GetGameObject().ActiveSelf());
}

TEST_F(StateMachineTest, IndependentStateStaysShownAndSwitchesTheMachineFromOutside) {
    auto states = Build({"A", "B", "Sensor"}, true, true);
    // Set before Show, because activation would otherwise hide this object as it hides B.
    states[2]->IsIndependent = true;
    // The null entry keeps its place in the list, so index 1 below means B.
    Link(*states[2], {nullptr, states[1]});
    Show();
    EXPECT_TRUE(states[2]->GetGameObject().ActiveSelf());
    states[2]->ExitState(1);
    EXPECT_EQ(machine->CurrentState(), states[1]);
    machine->Disable();
    EXPECT_TRUE(states[2]->GetGameObject().ActiveSelf()) << "Disable leaves an independent state shown";

    // Made current and then left, it is hidden like any other, and Enable does not show it again.
    machine->SetState(*states[2]);
    machine->SetState(*states[0]);
    EXPECT_FALSE(states[2]->GetGameObject().ActiveSelf());
    machine->Enable();
    EXPECT_FALSE(states[2]->GetGameObject().ActiveSelf());
}

TEST_F(StateMachineTest, SettingTheCurrentStateAgainRestartsIt) {
    auto states = Build({"A"}, true, true);
    Show();
    journal.clear();
    // The journal shows a full stop and start, and the hidden start shows that the object was
    // switched off in between.
    machine->SetState(*states[0]);
    EXPECT_EQ(journal, (Journal{"stop A (shown)", "start A (hidden)"}));
    EXPECT_TRUE(states[0]->GetGameObject().ActiveSelf());
}

TEST_F(StateMachineTest, DisableThenEnableStartsOverFromTheEntryState) {
    auto states = Build({"A", "B"}, true, true);
    Link(*states[0], {states[1]});
    Show();
    // Moves on to B first, so that finding A after Enable proves a fresh start and not a return to
    // the last state.
    states[0]->ExitState(0);
    machine->Disable();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_FALSE(states[1]->GetGameObject().ActiveSelf());
    machine->Enable();
    EXPECT_EQ(machine->CurrentState(), states[0]);
}

TEST_F(StateMachineTest, WithoutObjectManagementNoObjectIsTouched) {
    auto states = Build({"A", "B"}, true, false);
    Link(*states[0], {states[1]});
    Show();
    states[0]->ExitState(0);
    machine->Disable();
    EXPECT_TRUE(states[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(states[1]->GetGameObject().ActiveSelf());
}

TEST_F(StateMachineTest, ActivationWithoutEnableOnStartLeavesTheMachineIdle) {
    auto states = Build({"A", "B"}, false, true);
    Show();
    EXPECT_EQ(machine->CurrentState(), nullptr);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(states[0]->GetGameObject().ActiveSelf());
    // Switching the character off with no current state must not record a stop either.
    character->SetActive(false);
    EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, ConfigurationErrorsChangeNothing) {
    auto states = Build({"A", "B"}, true, true);
    Link(*states[0], {states[1]});
    Show();
    journal.clear();
    EXPECT_THROW(states[0]->ExitState(3), Engine::EngineError) << "index outside the transitions";
    // Made after activation and absent from the machine's list, so it is bound to no machine
    // although its own transition is valid.
    Recorder& unbound = AddState("Unlisted");
    Link(unbound, {states[1]});
    EXPECT_THROW(unbound.ExitState(0), Engine::EngineError) << "a state that never received Init";
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(machine->CurrentState(), states[0]);

    // An empty list has no entry state. Enable must throw before it lets go of A, which stays
    // current.
    Engine::SetRefs(*machine, "_states", {});
    EXPECT_THROW(machine->Enable(), Engine::EngineError);
    EXPECT_EQ(machine->CurrentState(), states[0]);
}

}  // namespace
