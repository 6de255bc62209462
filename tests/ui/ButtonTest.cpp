/*
 * Drives a button with simulated pointers and checks when a click counts and what its bound
 * operations do. Most tests bind operations of a counting component, queue pointer events, run a
 * frame so that they are handled, then read the counter, the shared journal or the logged errors.
 * The rest covers the pressed look in the draw list, bindings carried over to an instantiated
 * copy, and bindings changed during a click.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::Button;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector2;
using Testing::UiJournal;
using Testing::UiTest;

// The kind of component buttons are bound to: it counts calls and writes them down in order.
class Counter : public Engine::Component {
    ENGINE_COMPONENT("Testing.Counter", Counter, Engine::Component)

public:
    Counter() = default;
    Counter(UiJournal& journal, std::string label) : journal(&journal), label(std::move(label)) {}

    UiJournal* journal = nullptr;
    std::string label;
    int calls = 0;  // runtime: a copy starts at 0

    void Add() { Note("Add"); }
    bool TryAdd() {
        Note("TryAdd");
        return true;
    }
    // Notes the call before throwing, so the journal proves that the operation was reached.
    void Fail() {
        Note("Fail");
        throw Engine::EngineError("not enough coins");
    }
    // Being const, it cannot go through Note, which raises the count; calls therefore leaves
    // reports out.
    void Report() const {
        if (journal) {
            journal->push_back("Report:" + label);
        }
    }

private:
    void Note(const std::string& what) {
        ++calls;
        if (journal) {
            journal->push_back(what + ":" + label);
        }
    }

    // Names the fields a copy takes over. A copied counter writes to the same journal under the
    // same label, while calls is left out and starts again at 0.
    static void Describe(Engine::TypeBuilder<Counter>& type) {
        type.Field("journal", &Counter::journal);
        type.Field("label", &Counter::label);
    }
};

// An operation that changes the button's bindings while a click runs.
class Rebinder : public Engine::Component {
    ENGINE_COMPONENT("Testing.Rebinder", Rebinder, Engine::Component)

public:
    Ref<Button> button;
    Ref<Counter> counter;
    // Clears the list that holds the very binding being run, then leaves one different binding for
    // the next click.
    void Rebind() {
        button->ClearBindings();
        button->Bind<&Counter::TryAdd>(*counter);
    }
};

class Buttons : public UiTest {
protected:
    // The button is added to object, so object must stay declared before button: members are
    // initialised in the order of their declaration.
    Buttons()
        : object(Box("Buy", root, {0, 0}, {300, 120})), button(object.AddComponent<Button>()) {
        counter = &world.CreateObject("Shop").AddComponent<Counter>(journal, "shop");
    }

    // Buy is 300 x 120 around the canvas centre (540, 960), so it covers x 390 to 690 and y 900 to
    // 1020. Inside is its centre and Outside, at y 1200, is well above it.
    static Vector2 Inside() { return Screen(540, 960); }
    static Vector2 Outside() { return Screen(540, 1200); }

    UiJournal journal;
    GameObject& object;
    Button& button;
    Counter* counter = nullptr;
};

TEST_F(Buttons, AClickRunsTheOperationsInOrder) {
    button.Bind<&Counter::Add>(*counter);
    button.Bind<&Counter::TryAdd>(*counter);  // a result is dropped
    button.Bind<&Counter::Report>(*counter);  // a const operation
    button.Bind<&Counter::Add>(*counter);
    Tap(1, Inside());
    Frame();
    EXPECT_EQ(journal, (UiJournal{"Add:shop", "TryAdd:shop", "Report:shop", "Add:shop"}));
    EXPECT_FALSE(button.IsPressed());
}

TEST_F(Buttons, AFailingOperationIsLoggedAndTheNextStillRuns) {
    button.Bind<&Counter::Add>(*counter);
    // The throw must end only this operation: the Add bound after it still has to appear in the
    // journal.
    button.Bind<&Counter::Fail>(*counter);
    button.Bind<&Counter::Add>(*counter);
    Tap(1, Inside());
    Frame();
    EXPECT_EQ(journal, (UiJournal{"Add:shop", "Fail:shop", "Add:shop"}));
    ASSERT_EQ(Errors().size(), 1u);
    // The message has to name the component and its object as well as the reason, or a failing
    // binding could not be traced.
    EXPECT_NE(Errors()[0].find("Testing.Counter on 'Shop'"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("not enough coins"), std::string::npos);
}

TEST_F(Buttons, AnOperationOfADestroyedComponentIsLoggedAndSkipped) {
    button.Bind<&Counter::Add>(*counter);
    Counter& survivor = world.CreateObject("Other").AddComponent<Counter>(journal, "other");
    button.Bind<&Counter::Add>(survivor);
    world.Destroy(counter->GetGameObject());
    // This frame carries out the destruction, so the click below meets a binding whose target has
    // already gone. That is logged, unlike a click in the same frame as the Destroy.
    Frame();
    Tap(1, Inside());
    Frame();
    EXPECT_EQ(journal, (UiJournal{"Add:other"}));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_NE(Errors()[0].find("Button on 'Buy'"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("destroyed"), std::string::npos);
}

// Destroyed objects go at the end of the frame step; until then a click reaches none of them.
TEST_F(Buttons, AClickReachesNothingOnItsWayOut) {
    // The component goes first and the button last, because the second pass still needs object and
    // button.
    for (const bool buttonGoes : {false, true}) {
        button.Bind<&Counter::Add>(*counter);
        world.Destroy(buttonGoes ? object : counter->GetGameObject());
        // Queued after Destroy but before the frame step that removes the object, so the click
        // arrives while the target is on its way out. Neither a call nor an error may result.
        Tap(1, Inside());
        Frame();
        EXPECT_TRUE(journal.empty())
            << (buttonGoes ? "the button" : "its component") << " is going";
        EXPECT_TRUE(Errors().empty());
        if (!buttonGoes) {
            // The first pass used up the counter, so the second needs a new one, and a button
            // without the binding to the old one.
            counter = &world.CreateObject("Shop").AddComponent<Counter>(journal, "shop");
            button.ClearBindings();
        }
    }
}

TEST_F(Buttons, OnlyAnUpInsideOnTheSameButtonClicks) {
    button.Bind<&Counter::Add>(*counter);
    GameObject& other = Box("Other", root, {0, 300}, {300, 120});
    Button& otherButton = other.AddComponent<Button>();
    // Both buttons count on the same counter, so a click on either of them would show in the
    // checks below.
    otherButton.Bind<&Counter::Add>(*counter);

    Down(1, Inside());
    Frame();
    EXPECT_TRUE(button.IsPressed());
    Move(1, Outside());
    Up(1, Outside());  // dragged off and lifted there
    Frame();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(counter->calls, 0);

    Down(2, Outside());  // lifted over the other button: neither clicks
    Up(2, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 0);

    // All four events are handled in one frame step. Where the pointer went in between does not
    // matter, only that it went down and up on the same button.
    Down(3, Inside());  // off and back again before the up: a click
    Move(3, Outside());
    Move(3, Inside());
    Up(3, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Buttons, ASecondPointerNeitherPressesNorReleasesAHeldButton) {
    button.Bind<&Counter::Add>(*counter);
    Down(1, Inside());
    Down(2, Inside());
    // This up is inside the button, but it belongs to a pointer that does not hold it, so the
    // press of pointer 1 goes on.
    Up(2, Inside());
    Frame();
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(counter->calls, 0);
    Up(1, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Buttons, ANotInteractableButtonTakesNoPressesAndKeepsThePointer) {
    button.Bind<&Counter::Add>(*counter);
    // The canvas has sort order -1 and its 600 x 600 box covers the tapped point from behind. An
    // empty recorder shows that a disabled button still blocks the pointer from what lies below.
    GameObject& back = MakeCanvas("Back", -1).GetGameObject();
    Testing::PointerRecorder& below = Box("Below", back, {0, 0}, {600, 600})
                                          .AddComponent<Testing::PointerRecorder>(journal, "below");
    button.SetInteractable(false);
    Tap(1, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 0);
    EXPECT_TRUE(below.events.empty());

    button.SetInteractable(true);
    Down(2, Inside());
    Frame();
    button.SetInteractable(false);  // while held: let go without a click
    EXPECT_FALSE(button.IsPressed());
    // Enabled again before the up, so the missing click can only come from the press having been
    // dropped, not from the button being disabled at that moment.
    button.SetInteractable(true);
    Up(2, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 0);
}

TEST_F(Buttons, HidingAHeldButtonLetsGoWithoutAClick) {
    button.Bind<&Counter::Add>(*counter);
    Down(1, Inside());
    Frame();
    object.SetActive(false);
    EXPECT_FALSE(button.IsPressed());
    // Shown again before the up for the same reason: becoming active must not bring the old press
    // back. The later tap proves that the button still works.
    object.SetActive(true);
    Up(1, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 0);
    Tap(2, Inside());
    Frame();
    EXPECT_EQ(counter->calls, 1);
}

TEST_F(Buttons, TheButtonImageAndItsLabelAreDrawnPressedWhileHeld) {
    // The label has text but no image of its own, so it adds one draw item, and it lies under the
    // button in the hierarchy.
    GameObject& label = Box("Label", object, {0, 0}, {300, 120}, false);
    label.AddComponent<Engine::Text>().SetText("OPEN");
    Box("Elsewhere", root, {0, 400}, {100, 100});
    // Images and texts are different types in the variant, but both have a pressed flag, so one
    // generic visitor reads them all in drawing order.
    const auto pressedStates = [this] {
        std::vector<bool> states;
        for (const Engine::UiDrawItem& item : Engine::BuildDrawList(world)) {
            std::visit([&states](const auto& drawn) { states.push_back(drawn.pressed); }, item);
        }
        return states;
    };
    EXPECT_EQ(pressedStates(), (std::vector<bool>{false, false, false}));
    Down(1, Inside());
    Frame();
    // The order is the button's image, the label's text, then the unrelated box. The press reaches
    // the child's text but not the box beside the button.
    EXPECT_EQ(pressedStates(), (std::vector<bool>{true, true, false}));
    Up(1, Outside());
    Frame();
    EXPECT_EQ(pressedStates(), (std::vector<bool>{false, false, false}));
}

TEST_F(Buttons, ACopiedButtonCallsTheCopysOwnComponentAndKeepsOutsideOnes) {
    GameObject& stored = world.CreateTemplate("Card");
    // Placed 500 units below the centre, the copy lies around canvas (540, 460), clear of Buy at y
    // 900 to 1020, so the tap below can only reach the copy.
    stored.AddComponent<Engine::UiRect>().Place(Vector2(0.5f), {0, -500}, {300, 120});
    stored.AddComponent<Engine::Image>();
    Counter& inside = stored.AddComponent<Counter>(journal, "card");
    Button& original = stored.AddComponent<Button>();
    original.Bind<&Counter::Add>(inside);
    // One target lies inside the template and one outside it. Instantiating must turn the first
    // towards the copy's own counter and leave the second as it is.
    original.Bind<&Counter::Add>(*counter);

    GameObject& copy = world.Instantiate(stored, &root.GetTransform());
    const Ref<Button> copied = copy.GetComponent<Button>();
    const Ref<Counter> copiedCounter = copy.GetComponent<Counter>();
    ASSERT_EQ(copied->Bindings().size(), 2u);
    EXPECT_EQ(copied->Bindings()[0].Target(), copiedCounter);
    EXPECT_EQ(copied->Bindings()[1].Target(), Ref<Counter>(counter));

    Tap(1, Screen(540, 460));
    Frame();
    EXPECT_EQ(copiedCounter->calls, 1);
    EXPECT_EQ(inside.calls, 0) << "the template's own component is not called";
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(journal, (UiJournal{"Add:card", "Add:shop"}));
}

TEST_F(Buttons, ClickRunsTheBindingsOfItsStartEvenWhenAnOperationRebinds) {
    Rebinder& rebinder = world.CreateObject("Rebinder").AddComponent<Rebinder>();
    rebinder.button = button;
    rebinder.counter = counter;
    button.Bind<&Rebinder::Rebind>(rebinder);
    button.Bind<&Counter::Add>(*counter);
    // The first click runs Rebind and then still Add, from the bindings it started with. The
    // second finds only the new binding and runs TryAdd.
    button.Click();
    button.Click();
    EXPECT_EQ(journal, (UiJournal{"Add:shop", "TryAdd:shop"}));
}

}  // namespace
