/*
 * Checks which element a screen point hits and which component then hears the pointer's events. A
 * test builds overlapping boxes, queues downs, moves and ups through the fixture, and calls
 * Frame() to have them delivered. Recorders on chosen boxes write to one shared journal, so a
 * single comparison covers the receiver, the kind of event, the pointer id and the order. Hit
 * tests through ElementAt need no frame.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using Testing::PointerRecorder;
using Testing::UiJournal;
using Testing::UiTest;

class Pointers : public UiTest {
protected:
    // Only objects given a recorder can hear events. A plain Box still catches the pointer through
    // its image, and several tests rely on that difference.
    PointerRecorder& Receiver(GameObject& object, const std::string& label) {
        return object.AddComponent<PointerRecorder>(journal, label);
    }

    // Shared by the recorders of a test, so the order of events between elements is visible. Each
    // recorder also keeps its full events for checks on positions.
    UiJournal journal;
};

// ---- Who is under the pointer ---------------------------------------------------------------

TEST_F(Pointers, LaterSiblingsAndChildrenAreOverEarlierOnes) {
    // First covers canvas x 340 to 740 and Second 440 to 840, so x = 400 hits First alone and x =
    // 600 lies in both. The child covers 515 to 565, inside the overlap.
    GameObject& first = Box("First", root, {0, 0}, {400, 400});
    GameObject& second = Box("Second", root, {100, 0}, {400, 400});
    GameObject& child = Box("Child", first, {0, 0}, {50, 50});
    EXPECT_EQ(world.GetUi().ElementAt(Screen(400, 960)).Get(), &first);
    EXPECT_EQ(world.GetUi().ElementAt(Screen(600, 960)).Get(), &second)
        << "the later sibling is on top";
    EXPECT_EQ(world.GetUi().ElementAt(Screen(341, 800)).Get(), &first);
    EXPECT_FALSE(world.GetUi().ElementAt(Screen(10, 10))) << "nothing there";
    // The child is drawn after its parent but before the parent's later sibling.
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &second);
    // With Second out of the way, the same point falls through to the child and not to First,
    // because a child lies over its parent.
    second.SetActive(false);
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &child);
}

TEST_F(Pointers, CanvasesTakeThePointerBySortOrderThenHierarchy) {
    Engine::Canvas& overlay = MakeCanvas("Overlay", 5);
    Engine::Canvas& later = MakeCanvas("Later", 0);
    // Base covers x 390 to 690, Top 490 to 590 and Peer 590 to 690. Thus 540 decides between sort
    // orders, 620 between equal orders, and 450 is over Base alone.
    GameObject& base = Box("Base", root, {0, 0}, {300, 300});
    GameObject& top = Box("Top", overlay.GetGameObject(), {0, 0}, {100, 100});
    GameObject& peer = Box("Peer", later.GetGameObject(), {100, 0}, {100, 100});
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &top) << "sort order 5 wins over 0";
    EXPECT_EQ(world.GetUi().ElementAt(Screen(620, 960)).Get(), &peer)
        << "equal orders: the later canvas";
    EXPECT_EQ(world.GetUi().ElementAt(Screen(450, 960)).Get(), &base);
    overlay.GetGameObject().SetActive(false);
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &base)
        << "a hidden canvas takes nothing";
}

// Four boxes share one rectangle and differ only in their graphic, so the result depends on what
// catches the pointer and not on position.
TEST_F(Pointers, OnlyElementsThatCatchThePointerAreHit) {
    GameObject& below = Box("Below", root, {0, 0}, {300, 300});
    GameObject& glass = Box("Glass", root, {0, 0}, {300, 300});
    glass.GetComponent<Engine::Image>()->SetCatchesPointer(false);
    GameObject& label = Box("Label", root, {0, 0}, {300, 300}, false);
    Engine::Text& text = label.AddComponent<Engine::Text>();
    // It is the last sibling and so the topmost, but without a graphic it is passed over, even
    // once the label below it starts catching.
    Box("NoGraphic", root, {0, 0}, {300, 300}, false);
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &below)
        << "texts let the pointer through";
    text.SetCatchesPointer(true);
    EXPECT_EQ(world.GetUi().ElementAt(Screen(540, 960)).Get(), &label);
}

// ---- Delivery ---------------------------------------------------------------------------------

TEST_F(Pointers, DragsAndUpGoToTheElementThatTookTheDownWhereverThePointerIs) {
    PointerRecorder& left = Receiver(Box("Left", root, {-300, 0}, {200, 200}), "left");
    Receiver(Box("Right", root, {300, 0}, {200, 200}), "right");
    Down(1, Screen(240, 960));
    // The second point is over Right and the third over no box. The press decides the receiver, so
    // neither move is hit-tested for a new one.
    Move(1, Screen(840, 960));
    Move(1, Screen(0, 0));
    Up(1, Screen(840, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:left:1", "drag:left:1", "drag:left:1", "up:left:1"}));
    ASSERT_EQ(left.events.size(), 4u);
    // Both moves of one frame arrive separately and in order, so index 2 is the move to the
    // corner. Later events carry their own position and still keep the point of the down in
    // pressPosition.
    EXPECT_EQ(left.events[2].position, Screen(0, 0));
    EXPECT_EQ(left.events[3].pressPosition, Screen(240, 960));
    EXPECT_FALSE(world.GetUi().IsPointerDown(1));
}

TEST_F(Pointers, EachPointerIsFollowedOnItsOwn) {
    Receiver(Box("Left", root, {-300, 0}, {200, 200}), "left");
    Receiver(Box("Right", root, {300, 0}, {200, 200}), "right");
    Down(1, Screen(240, 960));
    Down(2, Screen(840, 960));
    // The pointers swap places while pressed, so delivery by position instead of by id would
    // exchange the two receivers in the journal.
    Move(2, Screen(240, 960));
    Move(1, Screen(840, 960));
    Up(2, Screen(240, 960));
    Frame();
    EXPECT_TRUE(world.GetUi().IsPointerDown(1));
    Up(1, Screen(840, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:left:1", "down:right:2", "drag:right:2", "drag:left:1",
                                  "up:right:2", "up:left:1"}));
}

TEST_F(Pointers, UnknownPointersAndRepeatedDownsAreIgnored) {
    GameObject& box = Box("Box", root, {0, 0}, {200, 200});
    Receiver(box, "box");
    Up(7, Screen(540, 960));    // an up without a down
    Move(8, Screen(540, 960));  // a drag of a pointer that never went down
    Down(1, Screen(540, 960));
    // The point is outside the box. If this down replaced the first press, the box would lose the
    // up that follows.
    Down(1, Screen(100, 100));  // the same pointer again, before its up
    Up(1, Screen(540, 960));
    Up(1, Screen(540, 960));  // and a second up
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:box:1", "up:box:1"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Pointers, TheDownBubblesToTheNearestReceiverAbove) {
    GameObject& panel = Box("Panel", root, {0, 0}, {600, 600});
    Receiver(panel, "panel");
    // The icon's image takes the hit but has no receiver, so the event climbs to the panel, its
    // parent.
    Box("Icon", panel, {0, 0}, {100, 100});
    // Covers x 740 to 840, over the panel's right part. The climb follows the hierarchy, not what
    // lies underneath, and nothing above the cover receives, so the second tap is heard by nobody.
    Box("Cover", root, {250, 0}, {100, 100});  // catches the pointer, takes nothing
    Tap(1, Screen(540, 960));
    Tap(2, Screen(790, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:panel:1", "up:panel:1"}))
        << "the cover keeps the pointer from the panel";
}

TEST_F(Pointers, HiddenElementsTakeNoPointerAndAHiddenPressedElementHearsNoMore) {
    GameObject& below = Box("Below", root, {0, 0}, {300, 300});
    Receiver(below, "below");
    GameObject& above = Box("Above", root, {0, 0}, {300, 300});
    Receiver(above, "above");
    above.SetActive(false);
    Tap(1, Screen(540, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:below:1", "up:below:1"}));

    journal.clear();
    Down(2, Screen(540, 960));
    // The down must be delivered before the box is hidden; otherwise the hit test would run on a
    // hidden element and there would be no press to follow.
    Frame();
    below.SetActive(false);
    Move(2, Screen(500, 960));
    Up(2, Screen(500, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:below:2"}));
    EXPECT_FALSE(world.GetUi().IsPointerDown(2)) << "the up still ends the pointer";
}

TEST_F(Pointers, DestroyedPressedElementIsSafe) {
    GameObject& box = Box("Box", root, {0, 0}, {300, 300});
    Receiver(box, "box");
    Down(1, Screen(540, 960));
    // Delivers the down first, so the pointer is held by the box at the moment it is destroyed.
    // The later move and up then find no receiver and are dropped without an error.
    Frame();
    world.Destroy(box);
    Frame();
    Move(1, Screen(540, 960));
    Up(1, Screen(540, 960));
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:box:1"}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Pointers, AFailingHandlerIsLoggedAndTheNextEventStillArrives) {
    PointerRecorder& box = Receiver(Box("Box", root, {0, 0}, {300, 300}), "box");
    box.failOnDown = true;
    Down(1, Screen(540, 960));
    Up(1, Screen(540, 960));
    Frame();
    // The recorder writes its entry before it throws, so the down is listed. The failure does not
    // cancel the press, which is why the up still reaches the box.
    EXPECT_EQ(journal, (UiJournal{"down:box:1", "up:box:1"}));
    ASSERT_EQ(Errors().size(), 1u);
    // The log entry names the event, the component type and the object, followed by the
    // exception's own text, so a failing handler can be traced from the log alone.
    EXPECT_NE(Errors()[0].find("PointerDown of Testing.PointerRecorder on 'Box'"),
              std::string::npos)
        << Errors()[0];
    EXPECT_NE(Errors()[0].find("recorder refuses downs"), std::string::npos);
}

TEST_F(Pointers, EventsArriveInTheInterfaceStepOfTheFrame) {
    Receiver(Box("Box", root, {0, 0}, {300, 300}), "box");
    Down(1, Screen(540, 960));
    EXPECT_TRUE(journal.empty()) << "queued, not delivered";
    EXPECT_EQ(world.GetUi().QueuedEventCount(), 1u);
    // With a time scale of 0 the step advances no game time, yet the queue must still be emptied.
    world.GetTime().SetTimeScale(0.0f);
    Frame();
    EXPECT_EQ(journal, (UiJournal{"down:box:1"}))
        << "the interface works while game time stands still";
    EXPECT_EQ(world.GetUi().QueuedEventCount(), 0u);
}

}  // namespace
