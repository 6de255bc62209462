/*
 * Builds small interfaces in a world, renders them into the test window and compares chosen pixels
 * with expected colours. The fixture loads a scene holding a canvas and a black backdrop; a test
 * then adds elements under the canvas root, calls Render and reads the frame back through At.
 * Canvas positions count from the middle with y up, while At counts from the top left with y down,
 * so raising an element lowers its screen y. A test that changes state must render again before it
 * reads.
 */
#include <gtest/gtest.h>

#include "DisplayFixture.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vector2;
using Testing::Near;
using Testing::Rgb;

constexpr Color kRed{1, 0, 0, 1};

// A component that draws one immediate-mode label.
class Caption : public Engine::Component {
    ENGINE_COMPONENT("Testing.Caption", Caption, Engine::Component)

protected:
    void OnGUI(Engine::Gui& gui) override {
        Engine::GuiStyle style;
        style.fontSize = 20;
        style.textColor = Color::White();
        // The rectangle covers screen x 10..150 and y 120..150.
        // ImmediateModeLabelsAreDrawnOverTheInterface counts pixels in exactly that area, so the
        // two must change together.
        gui.DrawLabel({10.0f, 120.0f, 140.0f, 30.0f}, "16.7 ms (60 fps)", style);
    }
};

// A canvas whose units are the test window's pixels (y up), over a black backdrop.
class Interface : public Testing::DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        world.LoadScene([this](Engine::World& w) {
            GameObject& canvas = w.CreateObject("Canvas");
            canvas.AddComponent<Engine::Canvas>().SetReferenceResolution(Vector2(kSize, kSize));
            // Must be set before the first Element call, which hangs its object under root;
            // otherwise the backdrop would not belong to the canvas.
            root = &canvas.GetTransform();
            // Made first, so the elements that tests add later are drawn over it. It fills the
            // window, which makes black the colour of everything left uncovered.
            Element("Backdrop", Vector2(0), Vector2(kSize)).SetColor(Color::Black());
        });
    }
    // An image centred at `centre` (canvas units from the middle of the screen).
    Engine::Image& Element(const std::string& name, const Vector2& centre, const Vector2& size) {
        GameObject& object = world.CreateObject(name, root);
        object.AddComponent<Engine::UiRect>().Place(Vector2(0.5f), centre, size);
        return object.AddComponent<Engine::Image>();
    }
    // Counts pixels in x0..x1 and y0..y1, the upper bounds excluded, so neighbouring areas that
    // share a bound count no pixel twice.
    int BrightPixels(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Rgb pixel = At(x, y);
                // The sum runs to 765, so white ink counts, while a faint edge pixel of 100 in
                // each channel (300) or pure red (255) does not.
                count += pixel.r + pixel.g + pixel.b > 300;
            }
        }
        return count;
    }

    // Borrowed from the canvas object, which the world holds; it is assigned while the scene is
    // being built.
    Engine::Transform* root = nullptr;
};

TEST_F(Interface, AnImageAppearsWhereItsRectangleSays) {
    Element("Box", Vector2(30, 20), Vector2(40, 30)).SetColor(kRed);
    Render();
    // Centre (110, 60) on the screen; the box spans x 90..130 and y 45..75.
    EXPECT_TRUE(Near(At(110, 60), Rgb{255, 0, 0}));
    // These two probes sit just inside opposite corners: (91, 46) is one pixel in from the top
    // left, and (129, 74) is in the last column and row before 130 and 75.
    EXPECT_TRUE(Near(At(91, 46), Rgb{255, 0, 0}));
    EXPECT_TRUE(Near(At(129, 74), Rgb{255, 0, 0}));
    // The outer probes stay two pixels or so clear of the left, bottom and right edges, so
    // rounding at an edge does not decide the result.
    EXPECT_TRUE(Near(At(88, 60), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(At(110, 77), Rgb{0, 0, 0}));
    EXPECT_TRUE(Near(At(132, 60), Rgb{0, 0, 0}));
}

// Both offsets must fall inside the 100 by 100 image, within 50 of its centre. A point beyond it
// would be black whatever the fill did.
struct FillCase {
    const char* name;
    Engine::FillMethod method;
    float amount;
    Vector2 filled;  // screen offsets from the image's centre
    Vector2 empty;
};

// GoogleTest finds this by the argument's type. It names the case in failure messages and, through
// PrintToStringParamName, in the test's own name, so the names must be unique and hold only
// letters, digits and underscores.
void PrintTo(const FillCase& sample, std::ostream* out) {
    *out << sample.name;
}

class Fill : public Interface, public ::testing::WithParamInterface<FillCase> {};

TEST_P(Fill, CutsTheImageByItsFillAmount) {
    Engine::Image& image = Element("Bar", Vector2(0), Vector2(100, 100));
    image.SetColor(kRed);
    image.SetFillMethod(GetParam().method);
    image.SetFillAmount(GetParam().amount);
    Render();
    const int centre = kSize / 2;
    // Offsets use screen directions, y down, so they are added to the centre without a flip.
    const auto at = [&](const Vector2& offset) {
        return At(centre + static_cast<int>(offset.x), centre + static_cast<int>(offset.y));
    };
    EXPECT_TRUE(Near(at(GetParam().filled), Rgb{255, 0, 0}));
    // Black here is the backdrop showing through the part that was cut away.
    EXPECT_TRUE(Near(at(GetParam().empty), Rgb{0, 0, 0}));
}

// The image reaches 50 pixels either side of its centre. A horizontal quarter therefore fills from
// -50 to -25, which leaves -35 red and -15 black. A radial 0.6 sweeps 216 degrees: (40, 45) lies
// at about 138 degrees clockwise from the top and is filled, (-45, 40) at about 228 and is empty.
INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    ::testing::Values(
        // From the left edge.
        FillCase{"HorizontalHalf", Engine::FillMethod::Horizontal, 0.5f, {-25, 0}, {25, 0}},
        FillCase{"HorizontalQuarter", Engine::FillMethod::Horizontal, 0.25f, {-35, 30}, {-15, 30}},
        // From the bottom edge (screen y points down).
        FillCase{"VerticalHalf", Engine::FillMethod::Vertical, 0.5f, {0, 25}, {0, -25}},
        // Clockwise from the top: a quarter is the upper right.
        FillCase{"RadialQuarterLeavesUpperLeft",
                 Engine::FillMethod::Radial,
                 0.25f,
                 {20, -20},
                 {-20, -20}},
        FillCase{"RadialQuarterLeavesLowerRight",
                 Engine::FillMethod::Radial,
                 0.25f,
                 {20, -20},
                 {20, 20}},
        FillCase{"RadialThreeQuartersLeavesUpperLeft",
                 Engine::FillMethod::Radial,
                 0.75f,
                 {-20, 20},
                 {-20, -20}},
        FillCase{"RadialPastHalfLeavesLowerLeft",
                 Engine::FillMethod::Radial,
                 0.6f,
                 {40, 45},
                 {-45, 40}}),
    ::testing::PrintToStringParamName());

TEST_F(Interface, ASpriteShowsItsPixelsTheRightWayUp) {
    auto texture = std::make_shared<Engine::Texture>();
    texture->width = 2;
    texture->height = 2;
    // With wrapping on, a filtered sample near the border could mix in the colour of the opposite
    // edge.
    texture->repeat = false;
    texture->SetPixel(0, 0, kRed);               // top left
    texture->SetPixel(1, 0, Color{0, 1, 0, 1});  // top right
    texture->SetPixel(0, 1, Color{0, 0, 1, 1});  // bottom left
    texture->SetPixel(1, 1, Color{1, 1, 1, 1});  // bottom right
    Engine::Image& image = Element("Picture", Vector2(0), Vector2(120, 120));
    image.SetSprite(std::make_shared<Engine::Sprite>(Engine::Sprite{"Quarters", texture}));
    Render();
    const int c = kSize / 2;
    // Each texel covers 60 pixels, its centre 30 from the middle. A probe at 50 lies on the outer
    // side of that centre, away from the neighbouring colours, and the tolerance of 8 absorbs
    // small filtering differences.
    EXPECT_TRUE(Near(At(c - 50, c - 50), Rgb{255, 0, 0}, 8));
    EXPECT_TRUE(Near(At(c + 50, c - 50), Rgb{0, 255, 0}, 8));
    EXPECT_TRUE(Near(At(c - 50, c + 50), Rgb{0, 0, 255}, 8));
    EXPECT_TRUE(Near(At(c + 50, c + 50), Rgb{255, 255, 255}, 8));
}

TEST_F(Interface, AHeldButtonIsDrawnDarker) {
    Engine::Image& image = Element("Play", Vector2(0), Vector2(80, 60));
    image.SetColor(Color{0.2f, 0.8f, 1.0f, 1.0f});
    image.GetGameObject().AddComponent<Engine::Button>();
    Render();
    const Rgb up = At(kSize / 2, kSize / 2);
    // The press is only queued, so the next Render has to run before the pixel can show it. The
    // middle of the window is the same point whichever way y is counted.
    world.GetUi().QueuePointerDown(0, Vector2(kSize / 2, kSize / 2));
    Render();
    const Rgb held = At(kSize / 2, kSize / 2);
    world.GetUi().QueuePointerUp(0, Vector2(kSize / 2, kSize / 2));
    Render();
    EXPECT_TRUE(Near(up, Expected(Color{0.2f, 0.8f, 1.0f, 1})));
    // The held colour is three quarters of the normal one: 0.2, 0.8 and 1.0 become 0.15, 0.6 and
    // 0.75.
    EXPECT_TRUE(Near(held, Expected(Color{0.15f, 0.6f, 0.75f, 1})));
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), up)) << "back once released";
}

TEST_F(Interface, TextIsDrawnInsideItsRectangle) {
    GameObject& label = world.CreateObject("Label", root);
    label.AddComponent<Engine::UiRect>().Place(Vector2(0.5f), Vector2(0, 40), Vector2(140, 40));
    auto& text = label.AddComponent<Engine::Text>();
    text.SetText("VICTORY!");
    text.SetFontSize(28);
    text.SetColor(Color::White());
    Render();
    // The rectangle spans y 20..60 on the screen.
    EXPECT_GT(BrightPixels(10, 20, 150, 60), 200);
    // Starts four rows below the rectangle's end at 60 and runs the full width, so text that
    // spilled downwards or wrapped onto another line would be caught.
    EXPECT_EQ(BrightPixels(0, 64, kSize, kSize), 0);
    // Centred: about as much ink left of the middle as right of it.
    const int left = BrightPixels(0, 20, kSize / 2, 60);
    const int right = BrightPixels(kSize / 2, 20, kSize, 60);
    // The halves may differ by a fifth of all the ink, since the letters are not symmetrical. With
    // 150 and 200 the limit is 70 and the check passes; with 100 and 200 it is 60 and it fails.
    EXPECT_NEAR(left, right, (left + right) / 5);
}

TEST_F(Interface, ImmediateModeLabelsAreDrawnOverTheInterface) {
    // The object stands outside the canvas and has no rectangle of its own; its text comes from
    // OnGUI alone.
    world.CreateObject("Overlay").AddComponent<Caption>();
    world.Step(1.0f / 60.0f);  // the first frame starts the component
    Render();
    // The backdrop covers the whole window, so bright pixels here mean the label was drawn after
    // the canvas.
    EXPECT_GT(BrightPixels(10, 120, 150, 150), 100);
    EXPECT_EQ(BrightPixels(0, 0, kSize, 115), 0);
}

}  // namespace
