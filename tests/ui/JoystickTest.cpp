/*
 * Drives a joystick with simulated pointers and checks its axis values, the place of its handle,
 * and which finger may hold it. A templated fixture builds the same touch area, background and
 * handle for the plain control and for a derived one, then runs a frame so that start-up is done
 * before a test begins. Events are queued and take effect in the next frame, after which tests
 * read the values. The derived control shows which steps an extension may wrap, and in what order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/events/Event.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::Joystick;
using Engine::JoystickAxes;
using Engine::PointerEvent;
using Engine::UiRect;
using Engine::Vector2;
using Testing::UiTest;

// A control that extends the joystick the way a pop-up one does: hidden until touched, then
// centred under the finger; it tells the world when the finger touches and lifts.
class PopUpStick : public Joystick {
    ENGINE_COMPONENT("Testing.PopUpStick", PopUpStick, Joystick)

public:
    bool held = false;
    Engine::Event<> touched;
    Engine::Event<> lifted;

protected:
    void Start() override {
        // The base start-up runs first, while the background is still active; only then is it
        // hidden.
        Joystick::Start();
        Background().GetGameObject().SetActive(false);
    }
    // Calls the base's drag step instead of its press step. As the centre has just moved to the
    // finger, the offset and both values start at 0.
    void HandlePointerDown(const PointerEvent& event) override {
        // Must come before HandleDrag, which measures from the background's centre; otherwise the
        // first touch would give a value for the old place.
        Background().MoveCenterTo(event.position);
        Background().GetGameObject().SetActive(true);
        held = true;
        touched.Raise();
        Joystick::HandleDrag(event);
    }
    void HandlePointerUp(const PointerEvent& event) override {
        held = false;
        Background().GetGameObject().SetActive(false);
        // Raised before the base resets the values, so listeners can still read the last
        // direction, while held is already false.
        lifted.Raise();
        Joystick::HandlePointerUp(event);
    }
};

// The lower half of the screen is the touch area; the background (200 x 200, so a half-size of
// 100) sits at its centre, canvas (540, 480), with an 80 x 80 handle.
template <class Control>
class StickTest : public UiTest {
protected:
    // Build uses area, so area must be declared before stick. The two references come last because
    // they are read from the control that Build has set up.
    StickTest()
        : area(world.CreateObject("Stick", &root.GetTransform())),
          stick(Build()),
          background(*stick.BackgroundRect()),
          handle(*stick.HandleRect()) {
        // Start needs the background and the handle, so this frame has to come after Build has
        // assigned both.
        Frame();  // start-up
    }

    Control& Build() {
        // Anchored to the full width and the lower half with no extra size, which on the 1080 x
        // 1920 canvas gives 1080 x 960 around (540, 480).
        area.AddComponent<UiRect>().SetAnchors({0, 0}, {1, 0.5f}).SetSizeDelta({0, 0});
        // Fully transparent, so the touch area is not seen, though it still counts as a drawn
        // image.
        area.AddComponent<Engine::Image>().SetColor(Engine::Color::Clear());
        GameObject& back = Box("Background", area, {0, 0}, {200, 200});
        GameObject& knob = Box("Handle", back, {0, 0}, {80, 80});
        Control& control = area.AddComponent<Control>();
        control.SetBackground(*back.GetComponent<UiRect>());
        control.SetHandle(*knob.GetComponent<UiRect>());
        return control;
    }

    // A screen point at an offset from the background's centre, in canvas units with y up.
    static Vector2 At(float dx, float dy) { return Screen(540 + dx, 480 + dy); }

    // Moves pointer 1 only, so a test must have put that pointer down for the drag to count.
    void Drag(Vector2 offset) {
        Move(1, At(offset.x, offset.y));
        Frame();
    }

    void ExpectAxes(float horizontal, float vertical) {
        EXPECT_NEAR(stick.Horizontal(), horizontal, 1e-5f);
        EXPECT_NEAR(stick.Vertical(), vertical, 1e-5f);
    }

    GameObject& area;
    Control& stick;
    UiRect& background;
    UiRect& handle;
};

using Sticks = StickTest<Joystick>;
using PopUpSticks = StickTest<PopUpStick>;

// ---- Axes ------------------------------------------------------------------------------------

struct AxisCase {
    // Also becomes the end of the test's name through PrintTo, so each must be unique and hold
    // only letters, digits or underscores.
    const char* name;
    JoystickAxes axes;
    // Compared with the length of the offset divided by the half-size: 0.2 means 20 canvas units
    // here.
    float deadZone;
    bool snapHorizontal;
    bool snapVertical;
    Vector2 offset;  // from the background's centre, canvas units, y up
    Vector2 expected;
};

// GoogleTest finds this by the argument's type and uses it both in messages and for the parameter
// names asked for below.
void PrintTo(const AxisCase& sample, std::ostream* out) {
    *out << sample.name;
}

class StickAxes : public Sticks, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(StickAxes, DragGivesTheOffsetOverTheHalfSizeShapedBySettings) {
    const AxisCase& sample = GetParam();
    stick.SetAxes(sample.axes);
    stick.SetDeadZone(sample.deadZone);
    stick.SetSnapHorizontal(sample.snapHorizontal);
    stick.SetSnapVertical(sample.snapVertical);
    // Pressed at the centre, so the values come from the drag that follows and not from the press.
    Down(1, At(0, 0));
    Drag(sample.offset);
    ExpectAxes(sample.expected.x, sample.expected.y);
    EXPECT_LE(std::abs(stick.Horizontal()), 1.0f);
    EXPECT_LE(std::abs(stick.Vertical()), 1.0f);
}

constexpr JoystickAxes kBoth = JoystickAxes::Both;
constexpr JoystickAxes kAcross = JoystickAxes::HorizontalOnly;
constexpr JoystickAxes kUpDown = JoystickAxes::VerticalOnly;

// Offsets are divided by 100 and cut to length 1: (300, -400) becomes (3, -4), of length 5, and so
// (0.6, -0.8). A locked axis is dropped before that cut, which is why (300, 400) across gives 1
// and not 0.6. A length equal to the dead zone still gives 0, and beyond it the value is not
// rescaled: 30 units stay 0.3. Snapping makes a value -1, 0 or 1; with both axes on, the switch to
// a diagonal lies between 20 and 25 degrees. The dead zone wins over snapping.
INSTANTIATE_TEST_SUITE_P(
    Settings, StickAxes,
    ::testing::Values(
        AxisCase{"Centre", kBoth, 0, false, false, {0, 0}, {0, 0}},
        AxisCase{"HalfRight", kBoth, 0, false, false, {50, 0}, {0.5f, 0}},
        AxisCase{"HalfDown", kBoth, 0, false, false, {0, -50}, {0, -0.5f}},
        AxisCase{"Diagonal", kBoth, 0, false, false, {-60, 80}, {-0.6f, 0.8f}},
        AxisCase{"BeyondTheEdge", kBoth, 0, false, false, {300, 0}, {1, 0}},
        AxisCase{"BeyondOnADiagonal", kBoth, 0, false, false, {300, -400}, {0.6f, -0.8f}},
        AxisCase{"InsideDeadZone", kBoth, 0.2f, false, false, {10, 10}, {0, 0}},
        AxisCase{"OnDeadZoneEdge", kBoth, 0.2f, false, false, {20, 0}, {0, 0}},
        AxisCase{"PastDeadZone", kBoth, 0.2f, false, false, {30, 0}, {0.3f, 0}},
        AxisCase{"AcrossOnly", kAcross, 0, false, false, {60, 80}, {0.6f, 0}},
        AxisCase{"AcrossOnlyFar", kAcross, 0, false, false, {300, 400}, {1, 0}},
        AxisCase{"AcrossOnlyDeadVertical", kAcross, 0.1f, false, false, {0, 80}, {0, 0}},
        AxisCase{"UpDownOnly", kUpDown, 0, false, false, {60, 80}, {0, 0.8f}},
        AxisCase{"SnapBothNearAxis", kBoth, 0, true, true, {100, 10}, {1, 0}},
        AxisCase{"SnapBothDiagonal", kBoth, 0, true, true, {-50, 50}, {-1, 1}},
        AxisCase{"SnapBothDown", kBoth, 0, true, true, {-10, -100}, {0, -1}},
        AxisCase{"SnapAcrossOnly", kBoth, 0, true, false, {90, 30}, {1, 0.3f}},
        AxisCase{"SnapBelowThreshold",
                 kBoth,
                 0,
                 true,
                 true,
                 {std::cos(0.349066f) * 50, std::sin(0.349066f) * 50},
                 {1, 0}},  // 20 degrees
        AxisCase{"SnapAboveThreshold",
                 kBoth,
                 0,
                 true,
                 true,
                 {std::cos(0.436332f) * 50, std::sin(0.436332f) * 50},
                 {1, 1}},  // 25 degrees
        AxisCase{"SnapInsideDeadZone", kBoth, 0.5f, true, true, {30, 0}, {0, 0}}),
    ::testing::PrintToStringParamName());

TEST_F(Sticks, ValuesDoNotDependOnTheCanvasScale) {
    world.GetUi().SetScreenSize(540, 960);  // half a pixel per unit
    // 25 pixels right of the centre are 50 canvas units at this scale, and 50 / 100 gives 0.5, the
    // same as at full size.
    Down(1, {270 + 25, 960 - 240});         // the background's centre is screen (270, 720)
    Frame();
    ExpectAxes(0.5f, 0);
}

// ---- Handle -----------------------------------------------------------------------------------

TEST_F(Sticks, HandleSitsAtTheValueTimesTheHalfSizeTimesTheRange) {
    // The position follows the limited value, not the finger: an offset of 300 gives value 1, and
    // 1 * 100 * 0.5 = 50. A range above 1 carries the handle past the finger, as -0.3 * 100 * 2 =
    // -60 shows.
    const struct {
        float range;
        Vector2 offset;
        Vector2 handlePosition;
    } cases[] = {{1.0f, {50, 0}, {50, 0}},
                 {0.5f, {100, 0}, {50, 0}},
                 {0.5f, {300, 0}, {50, 0}},
                 {2.0f, {-30, 40}, {-60, 80}},
                 {0.0f, {80, 0}, {0, 0}}};
    Down(1, At(0, 0));
    for (const auto& sample : cases) {
        stick.SetHandleRange(sample.range);
        Drag(sample.offset);
        EXPECT_NEAR(handle.AnchoredPosition().x, sample.handlePosition.x, 1e-4f) << sample.range;
        EXPECT_NEAR(handle.AnchoredPosition().y, sample.handlePosition.y, 1e-4f) << sample.range;
        // Drawn there too: the background's centre is screen (540, 1440).
        const Engine::ScreenRect drawn = handle.ScreenRectangle();
        EXPECT_NEAR(drawn.x + drawn.width / 2, 540.0f + sample.handlePosition.x, 1e-3f);
        // Canvas y runs up and screen y runs down, so the handle's vertical offset is subtracted
        // here.
        EXPECT_NEAR(drawn.y + drawn.height / 2, 1440.0f - sample.handlePosition.y, 1e-3f);
    }
    // A negative range is raised to 0; otherwise the handle would move against the finger.
    stick.SetHandleRange(-3.0f);
    EXPECT_EQ(stick.HandleRange(), 0.0f);
}

TEST_F(Sticks, StartUpCentresTheHandle) {
    EXPECT_EQ(handle.AnchoredPosition(), Vector2(0.0f));
    EXPECT_EQ(handle.AnchorMin(), Vector2(0.5f));
    EXPECT_EQ(handle.Pivot(), Vector2(0.5f));
}

TEST_F(Sticks, ReleaseSetsBothValuesToZeroAndCentresTheHandle) {
    // No move follows, so the press alone must already set the values from where the finger
    // landed.
    Down(1, At(70, -20));
    Frame();
    ExpectAxes(0.7f, -0.2f);
    EXPECT_TRUE(stick.IsHeld());
    Up(1, At(70, -20));
    Frame();
    ExpectAxes(0, 0);
    EXPECT_EQ(handle.AnchoredPosition(), Vector2(0.0f));
    EXPECT_FALSE(stick.IsHeld());
}

// ---- Bad input ------------------------------------------------------------------------------

TEST_F(Sticks, AnUpWithoutADownChangesNothing) {
    Up(1, At(50, 50));
    // Pointer 2 was never down either, so its move must not be taken for a drag.
    Move(2, At(50, 50));
    Frame();
    ExpectAxes(0, 0);
    EXPECT_FALSE(stick.IsHeld());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Sticks, OnlyThePointerThatTouchedFirstDrivesIt) {
    Down(1, At(60, 0));
    Down(2, At(-80, 0));  // a second finger on the area
    Frame();
    ExpectAxes(0.6f, 0);
    // Events of the second finger are ignored while the first holds the stick, and its up must not
    // release it.
    Move(2, At(0, -90));
    Up(2, At(0, -90));
    Frame();
    ExpectAxes(0.6f, 0);
    EXPECT_TRUE(stick.IsHeld());
    Drag({0, 40});
    ExpectAxes(0, 0.4f);
    Up(1, At(0, 40));
    Frame();
    ExpectAxes(0, 0);
    Down(2, At(-80, 0));  // the second finger may take over once the first has gone
    Frame();
    ExpectAxes(-0.8f, 0);
}

TEST_F(Sticks, ADragOutsideTheAreaKeepsTheValuesInRangeAndTheUpReleases) {
    Down(1, At(0, 0));
    // The point is canvas y 480 + 1200 = 1680, above the area's upper edge at 960. The stick keeps
    // following the pointer that holds it.
    Drag({0, 1200});  // well above the touch area, in the upper half of the screen
    ExpectAxes(0, 1);
    Drag({-5000, -5000});  // off the screen
    // Both parts are equal and the length is cut to 1, so each is the square root of one half,
    // about 0.707.
    ExpectAxes(-std::sqrt(0.5f), -std::sqrt(0.5f));
    Up(1, Screen(540, 1800));
    Frame();
    ExpectAxes(0, 0);
    EXPECT_FALSE(stick.IsHeld());
    Down(3, Screen(540, 1800));  // a touch above the area reaches nothing
    Frame();
    EXPECT_FALSE(stick.IsHeld());
}

TEST_F(Sticks, HidingTheControlMidPressReleasesItQuietly) {
    Down(1, At(50, 0));
    Frame();
    // Takes effect at once, without a frame in between: the values are back at 0 on the next line.
    area.SetActive(false);
    ExpectAxes(0, 0);
    EXPECT_FALSE(stick.IsHeld());
    area.SetActive(true);
    // Pointer 1 is still down, but its press ended when the area was hidden, so neither this drag
    // nor the up may revive it. A new press works again.
    Drag({90, 0});
    Up(1, At(90, 0));
    Frame();
    ExpectAxes(0, 0);
    Down(1, At(-40, 0));
    Frame();
    ExpectAxes(-0.4f, 0);
}

// Uses the plain fixture, since the stick one always assigns both elements. Start and the later
// press each log one error, and the values stay 0.
TEST_F(UiTest, AJoystickWithoutItsElementsSaysWhatIsMissing) {
    GameObject& area = world.CreateObject("Stick", &root.GetTransform());
    area.AddComponent<UiRect>().Fill();
    area.AddComponent<Engine::Image>();
    Joystick& stick = area.AddComponent<Joystick>();
    Frame();
    Down(1, {540, 960});
    Frame();
    ASSERT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors()[0].find("Start of Joystick on 'Stick'"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[0].find("has no background"), std::string::npos) << Errors()[0];
    EXPECT_NE(Errors()[1].find("PointerDown of Joystick on 'Stick'"), std::string::npos)
        << Errors()[1];
    EXPECT_EQ(stick.Horizontal(), 0.0f);
}

// ---- Extension ------------------------------------------------------------------------------

TEST_F(PopUpSticks, ADerivedControlExtendsStartUpPressAndRelease) {
    EXPECT_FALSE(background.GetGameObject().ActiveSelf()) << "hidden after start-up";
    int touches = 0;
    std::vector<float> seenOnLift;
    const auto onTouch = stick.touched.Listen([&touches] { ++touches; });
    const auto onLift = stick.lifted.Listen([&] {
        // Copies the state at the moment of the event, because the values are reset before the
        // test could read them.
        seenOnLift = {stick.held ? 1.0f : 0.0f, stick.Horizontal(), stick.Vertical()};
    });

    Down(1, Screen(200, 300));
    Frame();
    EXPECT_EQ(touches, 1);
    EXPECT_TRUE(stick.held);
    EXPECT_TRUE(background.GetGameObject().ActiveSelf());
    const Engine::ScreenRect shown = background.ScreenRectangle();
    EXPECT_NEAR(shown.x + shown.width / 2, 200.0f, 1e-3f) << "centred under the finger";
    // Screen turns canvas y 300 into 1920 - 300 = 1620 pixels from the top.
    EXPECT_NEAR(shown.y + shown.height / 2, 1920.0f - 300.0f, 1e-3f);
    ExpectAxes(0, 0);

    Move(1, Screen(260, 220));
    Frame();
    // The finger moved by (60, -80) from where it touched, which is now the centre, so the values
    // are 0.6 and -0.8.
    ExpectAxes(0.6f, -0.8f);
    Up(1, Screen(260, 220));
    Frame();
    EXPECT_EQ(seenOnLift, (std::vector<float>{0.0f, 0.6f, -0.8f}))
        << "the values are reset after the event";
    ExpectAxes(0, 0);
    EXPECT_FALSE(background.GetGameObject().ActiveSelf());

    // The press has another pointer id as well, so the stick must not stay tied to the first one
    // after its release.
    Down(2, Screen(900, 100));  // the next touch moves the background there
    Frame();
    const Engine::ScreenRect moved = background.ScreenRectangle();
    EXPECT_NEAR(moved.x + moved.width / 2, 900.0f, 1e-3f);
}

TEST_F(PopUpSticks, NothingIsDrawnBeforeTheFirstTouchButTheArea) {
    const auto drawn = Engine::BuildDrawList(world);
    // The background is hidden and takes the handle below it out of the list, which leaves only
    // the transparent area.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(std::get<Engine::DrawnImage>(drawn[0]).object.Get(), &area);
    EXPECT_EQ(std::get<Engine::DrawnImage>(drawn[0]).color.a, 0.0f);
    Down(1, At(0, 0));
    Frame();
    EXPECT_EQ(Engine::BuildDrawList(world).size(), 3u) << "area, background and handle";
}

}  // namespace
