/*
 * Queues back events in the interface system and checks which receivers are asked, in what order,
 * and when the round stops. A probe component writes its label into a journal shared through the
 * fixture, so one comparison shows both who was asked and the order. Queued backs are handled in
 * the frame step, so each test must run a frame before it reads the journal.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::GameObject;
using Testing::UiJournal;
using Testing::UiTest;

// Notes each back it is offered; takes it when told to, and may hide another element.
class BackProbe : public Engine::Component, public Engine::BackReceiver {
    ENGINE_COMPONENT("Testing.BackProbe", BackProbe, Engine::Component)

public:
    UiJournal* journal = nullptr;
    std::string label;
    bool takes = false;
    bool fails = false;
    Engine::Ref<GameObject> hides;

    bool Back() override {
        journal->push_back(label);
        // The label is already noted and the hiding done before any throw, so a failing probe
        // still shows in the journal.
        if (hides) {
            hides->SetActive(false);
        }
        if (fails) {
            throw Engine::EngineError("probe refuses");
        }
        return takes;
    }
};

class Backs : public UiTest {
protected:
    // Returns the probe so that a test can set its rarer fields, hides and fails, in the same
    // statement.
    BackProbe& Probe(GameObject& object, const std::string& label, bool takes) {
        auto& probe = object.AddComponent<BackProbe>();
        probe.journal = &journal;
        probe.label = label;
        probe.takes = takes;
        return probe;
    }
    void Back() {
        world.GetUi().QueueBack();
        Frame();
    }

    UiJournal journal;
};

TEST_F(Backs, TheTopmostIsAskedFirstAndTheFirstThatTakesItEndsTheRound) {
    GameObject& screen = Box("Screen", root, {0, 0}, {400, 400});
    GameObject& popup = Box("Popup", screen, {0, 0}, {200, 200});
    Engine::Canvas& overlay = MakeCanvas("Overlay", 5);
    Probe(screen, "screen", true);
    Probe(popup, "popup", false);
    // The canvas object lies under the screen, which takes the back, so this probe must stay out
    // of the journal although it would take it too.
    Probe(root, "canvas", true);
    Probe(overlay.GetGameObject(), "overlay", false);
    Back();
    // The higher canvas first, then the later and deeper elements before those they lie on.
    EXPECT_EQ(journal, (UiJournal{"overlay", "popup", "screen"}));
}

TEST_F(Backs, HiddenReceiversAreNotAskedNorThoseAReceiverHidesOnTheWay) {
    GameObject& screen = Box("Screen", root, {0, 0}, {400, 400});
    GameObject& hidden = Box("Hidden", root, {0, 0}, {400, 400});
    GameObject& top = Box("Top", root, {0, 0}, {100, 100});
    Probe(screen, "screen", false);
    Probe(hidden, "hidden", false);
    // Top is the last sibling and so is asked first; by then it has hidden the screen, which must
    // be checked again as active when its turn comes.
    Probe(top, "top", false).hides = screen;
    hidden.SetActive(false);
    Back();
    EXPECT_EQ(journal, (UiJournal{"top"}));
}

TEST_F(Backs, ArriveInTheInterfaceStepAndOneThatFailsIsLoggedAndTakesNothing) {
    GameObject& screen = Box("Screen", root, {0, 0}, {400, 400});
    Probe(screen, "below", true);
    // The probe is also set to take the back, but the throw comes before the return, so the round
    // goes on to the one below.
    Probe(Box("Top", root, {0, 0}, {100, 100}), "failing", true).fails = true;
    world.GetUi().QueueBack();
    EXPECT_TRUE(journal.empty()) << "nothing before the frame step";
    Frame();
    EXPECT_EQ(journal, (UiJournal{"failing", "below"})) << "a receiver that fails takes nothing";
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors().front().find("Back of Testing.BackProbe on 'Top'"), std::string::npos)
        << Errors().front();
    journal.clear();
    Back();
    EXPECT_EQ(journal, (UiJournal{"failing", "below"})) << "and backs go on arriving";
}

TEST_F(Backs, WithNoReceiverABackIsDroppedQuietly) {
    Box("Screen", root, {0, 0}, {400, 400});
    Back();
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(world.GetUi().QueuedEventCount(), 0u);
}

}  // namespace
