/*
 * Checks how canvases and rectangles resolve to screen pixels, and how screen points convert back
 * into element coordinates. Each test starts from the fixture's 1080 x 1920 screen and canvas,
 * changes the screen size, scale mode or anchors, and then reads the result straight from the
 * canvas or the rectangle without stepping a frame. The table-driven tests take their numbers from
 * case structs, whose names become the test names. Canvas units have y pointing up from the bottom
 * left, while screen rectangles have y pointing down from the top left, so most expected values
 * contain a flip through the canvas height.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::GameObject;
using Engine::ScreenRect;
using Engine::UiRect;
using Engine::Vector2;
using Testing::UiTest;

// The tolerance of a thousandth of a pixel absorbs float rounding in the scale and anchor
// arithmetic. EXPECT rather than ASSERT lets one run report every side that is off.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

Vector2 Center(const ScreenRect& rect) {
    return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
}

// ---- Canvas scale -----------------------------------------------------------------------------

struct ScaleCase {
    // Becomes the suffix of the test name, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    int width;
    int height;
    // 0 fits the width alone, 1 fits the height alone, and values between blend the two ratios.
    float heightWeight;
    float scale;
};

// GoogleTest finds this overload by argument-dependent lookup, and PrintToStringParamName builds
// the test name from its output. Without it the name would come from a dump of the struct's bytes,
// which is not a valid test name.
void PrintTo(const ScaleCase& sample, std::ostream* out) {
    *out << sample.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, FitsTheReferenceResolutionToTheScreen) {
    const ScaleCase& sample = GetParam();
    world.GetUi().SetScreenSize(sample.width, sample.height);
    canvas.SetHeightWeight(sample.heightWeight);
    EXPECT_NEAR(canvas.ScaleFactor(), sample.scale, 1e-4f);
    // The width in canvas units is the pixel width divided by the scale: 1080 / 1.118034 is about
    // 965.98 in the TallerBetween case.
    EXPECT_NEAR(canvas.Size().x, static_cast<float>(sample.width) / sample.scale, 0.05f);
}

// The two ratios are width / 1080 and height / 1920. On 1080 x 2400 they are 1 and 1.25, and a
// weight of 0.5 gives their geometric mean, sqrt(1.25) = 1.118034, not the average 1.125. Where
// the shape equals the reference both ratios agree, so the weight makes no difference.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScale,
                         ::testing::Values(ScaleCase{"Reference", 1080, 1920, 0.5f, 1.0f},
                                           ScaleCase{"SameShapeByWidth", 540, 960, 0.0f, 0.5f},
                                           ScaleCase{"SameShapeByHeight", 540, 960, 1.0f, 0.5f},
                                           ScaleCase{"TallerByWidth", 1080, 2400, 0.0f, 1.0f},
                                           ScaleCase{"TallerByHeight", 1080, 2400, 1.0f, 1.25f},
                                           ScaleCase{"TallerBetween", 1080, 2400, 0.5f, 1.118034f},
                                           ScaleCase{"SameShapeBetween", 720, 1280, 0.25f,
                                                     2.0f / 3.0f}),
                         ::testing::PrintToStringParamName());

// A canvas that contains its reference rectangle: the side that is shorter against the
// reference sets the scale, so the whole 1080 x 1920 layout is on every screen.
struct ContainCase {
    const char* name;
    int width;
    int height;
    float scale;
    // The side that did not set the scale comes out longer than the reference.
    Vector2 size;  // in canvas units
};

void PrintTo(const ContainCase& sample, std::ostream* out) {
    *out << sample.name;
}

class ContainedCanvas : public UiTest, public ::testing::WithParamInterface<ContainCase> {};

TEST_P(ContainedCanvas, KeepsTheWholeReferenceOnTheScreen) {
    const ContainCase& sample = GetParam();
    world.GetUi().SetScreenSize(sample.width, sample.height);
    canvas.SetMatch(Engine::ScreenMatch::Contain);
    EXPECT_NEAR(canvas.ScaleFactor(), sample.scale, 1e-4f);
    EXPECT_NEAR(canvas.Size().x, sample.size.x, 0.1f);
    EXPECT_NEAR(canvas.Size().y, sample.size.y, 0.1f);
    // The small slack keeps a side that should equal the reference from failing on rounding.
    EXPECT_GE(canvas.Size().x + 1e-3f, 1080.0f);
    EXPECT_GE(canvas.Size().y + 1e-3f, 1920.0f);
    // An element pinned to the top right corner stays whole on the screen.
    GameObject& corner = world.CreateObject("Corner", &root.GetTransform());
    // The anchor is the canvas's top right corner. The centre lies 60 units in from both edges and
    // half the size is 50, which leaves a margin of 10 units, or 10 times the scale in pixels.
    corner.AddComponent<UiRect>().Place(Vector2(1.0f), Vector2(-60.0f), Vector2(100.0f));
    const ScreenRect rect = corner.GetComponent<UiRect>()->ScreenRectangle();
    EXPECT_NEAR(rect.x + rect.width, sample.width - 10.0f * sample.scale, 1e-2f);
    EXPECT_NEAR(rect.y, 10.0f * sample.scale, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ContainedCanvas,
    ::testing::Values(ContainCase{"Reference", 1080, 1920, 1.0f, {1080, 1920}},
                      ContainCase{"PhonePortrait", 540, 960, 0.5f, {1080, 1920}},
                      ContainCase{"WiderPortrait", 320, 480, 0.25f, {1280, 1920}},
                      ContainCase{"TallerPortrait", 1080, 2400, 1.0f, {1080, 2400}},
                      ContainCase{"Landscape", 1280, 720, 0.375f, {3413.33f, 1920}},
                      ContainCase{"Landscape4K", 3840, 2160, 1.125f, {3413.33f, 1920}},
                      ContainCase{"Portrait4K", 2160, 3840, 2.0f, {1080, 1920}}),
    ::testing::PrintToStringParamName());

TEST_F(UiTest, BadScreenAndReferenceSizesAreRefusedAndLogged) {
    world.GetUi().SetScreenSize(0, 800);
    world.GetUi().SetScreenSize(600, -1);
    // A refused size leaves the previous one in place, here the fixture's. The two bad screen
    // sizes and the bad reference below log one error each, which makes the three counted.
    EXPECT_EQ(world.GetUi().ScreenSize(), Vector2(1080.0f, 1920.0f));
    canvas.SetReferenceResolution({0.0f, 1920.0f});
    EXPECT_EQ(canvas.ReferenceResolution(), Vector2(1080.0f, 1920.0f));
    EXPECT_EQ(Errors().size(), 3u);
    // Weights are brought into 0 to 1 instead of being refused. NaN becomes 0, since a NaN kept
    // here would spread into the scale and every rectangle derived from it.
    canvas.SetHeightWeight(7.0f);
    EXPECT_EQ(canvas.HeightWeight(), 1.0f);
    canvas.SetHeightWeight(std::nanf(""));
    EXPECT_EQ(canvas.HeightWeight(), 0.0f);
}

// ---- Anchored rectangles ---------------------------------------------------------------------

struct RectCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 position;
    Vector2 sizeDelta;
    ScreenRect expected;  // pixels, top-left origin, on the 1080 x 1920 reference screen
};

void PrintTo(const RectCase& sample, std::ostream* out) {
    *out << sample.name;
}

class RectResolution : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectResolution, ResolvesAgainstTheCanvas) {
    const RectCase& sample = GetParam();
    UiRect& rect = world.CreateObject("Element", &root.GetTransform()).AddComponent<UiRect>();
    // The size is the span between the anchors plus sizeDelta. The position moves the pivot away
    // from its anchor point.
    rect.SetAnchors(sample.anchorMin, sample.anchorMax)
        .SetPivot(sample.pivot)
        .SetAnchoredPosition(sample.position)
        .SetSizeDelta(sample.sizeDelta);
    ExpectRect(rect.ScreenRectangle(), sample.expected);
}

// BottomLeft sits 20 units up and is 50 tall, so its top is at 1920 - 20 - 50 = 1850.
// StretchedWithMargin spans the canvas less 40 a side length, giving 1040 x 1880 at (20, 20).
// OverShrunkIsEmpty would be 1080 - 2000 = -920 wide; the width is held at 0 and the rectangle
// stays at its pivot, x = 540.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectResolution,
    ::testing::Values(
        RectCase{"Centred",
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0.5f, 0.5f},
                 {0, 0},
                 {200, 100},
                 {440, 910, 200, 100}},
        RectCase{"BottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 1850, 100, 50}},
        RectCase{"TopRight", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 100}, {970, 10, 100, 100}},
        RectCase{"StretchedWithMargin",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-40, -40},
                 {20, 20, 1040, 1880}},
        RectCase{"StretchedAcross",
                 {0, 0.5f},
                 {1, 0.5f},
                 {0.5f, 0.5f},
                 {0, -200},
                 {0, 100},
                 {0, 1110, 1080, 100}},
        RectCase{"OverShrunkIsEmpty",
                 {0, 0},
                 {1, 1},
                 {0.5f, 0.5f},
                 {0, 0},
                 {-2000, -40},
                 {540, 20, 0, 1880}}),
    ::testing::PrintToStringParamName());

TEST_F(UiTest, ChildResolvesAgainstItsParentElementThroughPlainObjects) {
    GameObject& parent = world.CreateObject("Panel", &root.GetTransform());
    parent.AddComponent<UiRect>()
        .SetAnchors({0, 0}, {0, 0})
        .SetPivot({0, 0})
        .SetAnchoredPosition({100, 100})
        .SetSizeDelta({400, 400});
    // An object without a UiRect is skipped when the parent rectangle is looked up. The panel
    // covers canvas 100 to 500 on both axes, so the child's top right corner is at (500, 500), and
    // its top edge is at screen y 1920 - 500 = 1420.
    GameObject& group = world.CreateObject("Group", &parent.GetTransform());  // no rectangle
    UiRect& child = world.CreateObject("Corner", &group.GetTransform()).AddComponent<UiRect>();
    child.Place({1, 1}, {0, 0}, {50, 50}).SetPivot({1, 1});
    ExpectRect(child.ScreenRectangle(), {450, 1420, 50, 50});
}

TEST_F(UiTest, LocalScaleScalesTheElementAndItsChildrenAboutThePivot) {
    GameObject& parent = Box("Panel", root, {0, 0}, {200, 200});
    parent.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    UiRect& child = world.CreateObject("Corner", &parent.GetTransform()).AddComponent<UiRect>();
    child.Place({1, 1}, {0, 0}, {50, 50}).SetPivot({1, 1});
    // The 200-unit panel doubles about its centre (540, 960) and reaches from 340 to 740. The
    // child keeps its corner on the panel's scaled corner and doubles from 50 to 100.
    ExpectRect(parent.GetComponent<UiRect>()->ScreenRectangle(), {340, 760, 400, 400});
    ExpectRect(child.ScreenRectangle(), {640, 760, 100, 100});
    // A local point is unaffected by the scale: the corner's centre is 25 units from its pivot.
    EXPECT_EQ(child.ScreenPointToLocal({690, 810}), Vector2(-25.0f, -25.0f));
}

TEST_F(UiTest, ScreenPointsConvertIntoAnElementUnderAScaledCanvas) {
    world.GetUi().SetScreenSize(540, 960);  // half the reference: half a pixel per unit
    UiRect& rect =
        Box("Element", root, {100, 50}, {200, 200}).GetComponent<UiRect>()->SetPivot({0, 0});
    // The pivot is at canvas (640, 1010) and the top edge at 1210, so the screen top is (1920 -
    // 1210) * 0.5 = 355.
    ExpectRect(rect.ScreenRectangle(), {320, 355, 100, 100});
    // Screen (300, 400) is canvas (600, 1120); the pivot sits at (640, 1010).
    EXPECT_EQ(rect.ScreenPointToLocal({300, 400}), Vector2(-40.0f, 110.0f));
    // Measured in the element's own units, so the canvas scale does not enter.
    EXPECT_EQ(rect.CenterFromPivot(), Vector2(100.0f, 100.0f));
    EXPECT_TRUE(rect.Contains({320, 355}));
    EXPECT_TRUE(rect.Contains({419.9f, 454.9f}));
    EXPECT_FALSE(rect.Contains({420, 400})) << "the far edges belong to the neighbour";
    EXPECT_FALSE(rect.Contains({319.9f, 400}));
}

TEST_F(UiTest, MoveCenterToPutsTheCentreUnderTheScreenPoint) {
    world.GetUi().SetScreenSize(720, 1280);
    GameObject& area = Box("Area", root, {-100, -300}, {600, 600});
    area.GetTransform().SetLocalScale({1.5f, 1.5f, 1.0f});
    // An off-centre pivot under a scaled parent makes the centre differ from the anchored
    // position: here it lies (36, -32) units from the pivot.
    UiRect& knob =
        Box("Knob", area, {40, 40}, {120, 80}).GetComponent<UiRect>()->SetPivot({0.2f, 0.9f});
    // The same knob is moved repeatedly, so a result must not depend on where it started. The
    // second target lies below the area, which shows that a move is not limited to the parent's
    // rectangle.
    for (const Vector2& target : {Vector2(300, 700), Vector2(10, 1270), Vector2(360, 640)}) {
        ASSERT_TRUE(knob.MoveCenterTo(target));
        const Vector2 center = Center(knob.ScreenRectangle());
        EXPECT_NEAR(center.x, target.x, 1e-2f);
        EXPECT_NEAR(center.y, target.y, 1e-2f);
    }
}

TEST_F(UiTest, ElementWithoutCanvasHasNoPlaceOnTheScreen) {
    GameObject& loose = world.CreateObject("Loose");
    UiRect& rect = world.CreateObject("Inner", &loose.GetTransform()).AddComponent<UiRect>();
    EXPECT_FALSE(rect.IsOnCanvas());
    ExpectRect(rect.ScreenRectangle(), {0, 0, 0, 0});
    EXPECT_FALSE(rect.Contains({0, 0}));
    // Conversions return an empty optional and MoveCenterTo returns false, so callers must check
    // before using a result.
    EXPECT_FALSE(rect.ScreenPointToLocal({10, 10}).has_value());
    EXPECT_FALSE(rect.MoveCenterTo({10, 10}));
}

TEST_F(UiTest, FlatScaleGivesNoLocalPoint) {
    UiRect& rect = *Box("Flat", root, {0, 0}, {100, 100}).GetComponent<UiRect>();
    rect.GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
    // The point is the element's own centre, yet a zero x scale cannot be divided out, so there is
    // no local point and no hit either.
    EXPECT_FALSE(rect.ScreenPointToLocal({540, 960}).has_value());
    EXPECT_FALSE(rect.Contains({540, 960}));
}

}  // namespace
