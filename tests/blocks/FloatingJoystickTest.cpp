/*
 * Drives the floating joystick through the UI system's pointer queue and checks both what its
 * listeners see and what is left afterwards. A test queues downs, moves and ups, and they reach
 * the joystick when Frame steps the world, so events queued before one Frame arrive in the same
 * step. The fixture's two listeners write a line into the journal while the event is being raised,
 * which records the state during the callback; the state after the step is read from the joystick
 * itself. Screen positions have y pointing down, stick values have it pointing up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "blocks/FloatingJoystick.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "scenes/Throwing.h"

namespace {

using Engine::Vector2;

// The game's joystick on its canvas in a world of its own; the screen has the canvas's
// reference size, so a canvas unit is a pixel.
class FloatingJoystickTest : public ::testing::Test {
protected:
    static constexpr float kRadius = Scenes::kJoystickRadius;
    static constexpr Vector2 kTouch{400.0f, 1500.0f};

    // The listeners are attached before the first step, so an event raised by that step would show
    // up in the journal. With the sink emptied, messages can still be counted in the log, as the
    // failing-listener test does.
    FloatingJoystickTest()
        : root(world.CreateObject("Player")),
          joystick(Scenes::BuildJoystick(world, root.GetTransform())) {
        world.GetLog().SetSink({});
        world.GetUi().SetScreenSize(1080, 1920);
        downs = joystick.OnPointerDownE.Listen([this] { Note("down"); });
        ups = joystick.OnPointerUpE.Listen([this] { Note("up"); });
        Frame();
    }

    // What the listeners saw: the event, whether the joystick was active, whether the
    // background was shown, and the two values.
    void Note(const std::string& event) {
        journal.push_back(event + " active=" + std::to_string(joystick.IsActive) +
                          " shown=" + std::to_string(Background().ActiveInHierarchy()) + " h=" +
                          Rounded(joystick.Horizontal()) + " v=" + Rounded(joystick.Vertical()));
    }
    // Gives hundredths as a whole number: 0.25 becomes 25 and -0.2 becomes -20. This keeps float
    // noise out of the exact string comparisons, and a negative zero prints as plain 0.
    static std::string Rounded(float value) { return std::to_string(std::lround(value * 100.0f)); }

    void Frame() { world.Step(0.02f); }
    void Down(Vector2 at, int id = 1) { world.GetUi().QueuePointerDown(id, at); }
    void Move(Vector2 at, int id = 1) { world.GetUi().QueuePointerMove(id, at); }
    void Up(Vector2 at, int id = 1) { world.GetUi().QueuePointerUp(id, at); }

    Engine::GameObject& Background() const { return joystick.BackgroundRect()->GetGameObject(); }
    // The rectangle is given by a corner and a size, so half the size is added to reach the point
    // that should lie under the finger.
    Vector2 BackgroundCentre() const {
        const Engine::ScreenRect rect = joystick.BackgroundRect()->ScreenRectangle();
        return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    }
    // A screen point at an offset from `at`, in stick units with y up.
    static Vector2 Offset(Vector2 at, float h, float v) {
        return at + Vector2(h * kRadius, -v * kRadius);
    }

    // Idle means more than inactive: the background's own flag is off, both values are back at
    // zero and the handle has returned to the centre, so the next press starts with nothing left
    // from the last one.
    void ExpectIdle() {
        EXPECT_FALSE(joystick.IsActive);
        EXPECT_FALSE(Background().ActiveSelf());
        EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.0f);
        EXPECT_FLOAT_EQ(joystick.Vertical(), 0.0f);
        EXPECT_EQ(joystick.HandleRect()->AnchoredPosition(), Vector2(0.0f))
            << "the handle is centred";
    }

    // The order of these members matters. The world must exist before the root and the joystick
    // are built in it, and the subscriptions, declared last, are dropped first, while the journal
    // and the joystick they refer to are still there.
    Engine::World world;
    Engine::GameObject& root;
    FloatingJoystick& joystick;
    std::vector<std::string> journal;
    Engine::Subscription downs;
    Engine::Subscription ups;
};

TEST_F(FloatingJoystickTest, ShowsNothingBeforeTheFirstTouch) {
    ExpectIdle();
    EXPECT_FLOAT_EQ(joystick.HandleRange(), 1.0f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FloatingJoystickTest, APressShowsTheBackgroundCentredUnderTheFinger) {
    Down(kTouch);
    Frame();
    EXPECT_TRUE(joystick.IsActive);
    EXPECT_TRUE(Background().ActiveInHierarchy());
    EXPECT_NEAR(BackgroundCentre().x, kTouch.x, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, kTouch.y, 1e-3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"down active=1 shown=1 h=0 v=0"}));
}

// The first touch is pressed and lifted within one frame, so the second starts a new press instead
// of continuing a drag.
TEST_F(FloatingJoystickTest, EachNewTouchMovesTheBackgroundToIt) {
    const Vector2 second{800.0f, 1100.0f};
    Down(kTouch);
    Up(kTouch);
    Frame();
    Down(second);
    Frame();
    EXPECT_NEAR(BackgroundCentre().x, second.x, 1e-3f);
    EXPECT_NEAR(BackgroundCentre().y, second.y, 1e-3f);
}

TEST_F(FloatingJoystickTest, DraggingGivesTheOffsetOverTheHalfSize) {
    Down(kTouch);
    // The finger moves 0.3 radii right and 0.4 radii down the screen, which reads as h = 0.3 and v
    // = -0.4.
    Move(Offset(kTouch, 0.3f, -0.4f));
    Frame();
    EXPECT_NEAR(joystick.Horizontal(), 0.3f, 1e-5f);
    EXPECT_NEAR(joystick.Vertical(), -0.4f, 1e-5f);
}

// Pins the order inside a release: the joystick turns inactive and hides its background, then
// raises the event with the drag values still readable, and clears them afterwards. Clearing them
// earlier would hand listeners h=0 v=0 instead of h=50 v=25.
TEST_F(FloatingJoystickTest, ReleaseListenersSeeItInactiveWithTheLastDragThenItResets) {
    Down(kTouch);
    Move(Offset(kTouch, 0.5f, 0.25f));
    Up(Offset(kTouch, 0.5f, 0.25f));
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"down active=1 shown=1 h=0 v=0",
                                                 "up active=0 shown=0 h=50 v=25"}));
    ExpectIdle();
}

TEST_F(FloatingJoystickTest, ATapWithoutDraggingRaisesBothEventsAndLeavesBothValuesAtZero) {
    Down(kTouch);
    Up(kTouch);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"down active=1 shown=1 h=0 v=0",
                                                 "up active=0 shown=0 h=0 v=0"}));
    ExpectIdle();
}

// ---- Bad input -------------------------------------------------------------------------------

TEST_F(FloatingJoystickTest, APointerUpWithoutADownChangesNothing) {
    Up(kTouch);
    Move(kTouch);
    Frame();
    ExpectIdle();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Error).empty());
}

TEST_F(FloatingJoystickTest, ATouchAboveTheTouchAreaIsNotTaken) {
    Down({540.0f, 200.0f});
    Frame();
    ExpectIdle();
    EXPECT_TRUE(journal.empty());
}

TEST_F(FloatingJoystickTest, ASecondFingerIsIgnoredWhileTheFirstHolds) {
    Down(kTouch, 1);
    Frame();
    const Vector2 centre = BackgroundCentre();
    // A down for pointer 2 must neither move the background nor take over the stick, so its later
    // move and lift have no effect either.
    Down({900.0f, 1800.0f}, 2);
    Move({1000.0f, 1000.0f}, 2);
    Frame();
    EXPECT_EQ(BackgroundCentre(), centre) << "the background stays under the first finger";
    EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.0f);
    Up({1000.0f, 1000.0f}, 2);
    Frame();
    EXPECT_TRUE(joystick.IsActive) << "the second finger's lift is not the first's";
    // The first finger still steers after the other one has come and gone: 0.2 radii to the left
    // is journalled as h=-20.
    Move(Offset(kTouch, -0.2f, 0.0f), 1);
    Up(Offset(kTouch, -0.2f, 0.0f), 1);
    Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"down active=1 shown=1 h=0 v=0",
                                                 "up active=0 shown=0 h=-20 v=0"}));
    ExpectIdle();
}

// However far the finger goes, the pair of values is cut to length 1 with its direction kept. The
// last point is almost equally far right and up, so both values come out near 0.7071, which is 1
// divided by the square root of 2.
TEST_F(FloatingJoystickTest, ADragOutsideTheTouchAreaStaysWithinTheUnitCircle) {
    Down(kTouch);
    for (const Vector2& far :
         {Vector2(400.0f, 0.0f), Vector2(-5000.0f, 1500.0f), Vector2(1e7f, -1e7f)}) {
        Move(far);
        Frame();
        EXPECT_TRUE(joystick.IsActive);
        EXPECT_NEAR(std::hypot(joystick.Horizontal(), joystick.Vertical()), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(joystick.Horizontal(), 0.7071f, 1e-3f);
    EXPECT_NEAR(joystick.Vertical(), 0.7071f, 1e-3f);
    Up({400.0f, 0.0f});
    Frame();
    EXPECT_EQ(journal.size(), 2u) << "a lift outside the area still ends the press";
    ExpectIdle();
}

TEST_F(FloatingJoystickTest, HidingItMidPressEndsThePressWithoutTheReleaseEvent) {
    Down(kTouch);
    Move(Offset(kTouch, 0.6f, 0.0f));
    Frame();
    // No frame is stepped between hiding, showing and the checks: the reset has to happen within
    // the SetActive call.
    joystick.GetGameObject().SetActive(false);
    EXPECT_FALSE(joystick.IsActive);
    EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.0f);
    joystick.GetGameObject().SetActive(true);
    ExpectIdle();
    Up(kTouch);
    Frame();
    EXPECT_EQ(journal.size(), 1u) << "the cut press raises no release, even when its finger lifts";

    Down(kTouch);
    Up(kTouch);
    Frame();
    // One entry from the cut press plus a down and an up from the new one make three.
    EXPECT_EQ(journal.size(), 3u) << "a new press works as before";
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Error).empty());
}

// The exception must not escape from the step or skip the reset that follows the event: it ends up
// in the error log once, and the joystick is idle as after a normal release.
TEST_F(FloatingJoystickTest, AFailingReleaseListenerStillLeavesItIdle) {
    auto failing =
        joystick.OnPointerUpE.Listen([] { throw Engine::EngineError("listener fails"); });
    Down(kTouch);
    Move(Offset(kTouch, 0.6f, 0.0f));
    Up(kTouch);
    Frame();
    ExpectIdle();
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "listener fails"), 1u);
}

}  // namespace
