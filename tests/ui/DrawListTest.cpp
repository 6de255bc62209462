/*
 * Checks the list of images and texts that the interface hands over for drawing: its order from
 * back to front, what it leaves out, and the pixel rectangles, colours and fill values its items
 * carry. It also covers the fill amount itself, both its limits and its tweens over scaled and
 * unscaled time. Tests build small canvases, change them, and build the list afresh to see the
 * effect.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/UiFixture.h"

namespace {

using Engine::Color;
using Engine::DrawnImage;
using Engine::DrawnText;
using Engine::FillMethod;
using Engine::GameObject;
using Engine::Image;
using Engine::ScreenRect;
using Engine::UiDrawItem;
using Testing::UiTest;

// Turns each item into the object's name and its kind, so that a whole drawing order can be
// compared at once.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) {
        std::visit(
            [&names](const auto& drawn) {
                // The visitor's parameter is a const reference, so decay must strip that first;
                // otherwise the comparison would never match DrawnText.
                const bool isText = std::is_same_v<std::decay_t<decltype(drawn)>, DrawnText>;
                names.push_back(drawn.object->Name() + (isText ? ":text" : ":image"));
            },
            item);
    }
    return names;
}

// Allows a thousandth of a pixel, since the edges come from float layout arithmetic.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

TEST_F(UiTest, DrawListRunsBackToFrontOverActiveCanvasesAndObjects) {
    Engine::Canvas& front = MakeCanvas("Front", 2);
    Box("Popup", front.GetGameObject(), {0, 0}, {100, 100});
    GameObject& panel = Box("Panel", root, {0, 0}, {500, 500});
    panel.AddComponent<Engine::Text>().SetText("Shop");
    Box("Icon", panel, {0, 0}, {50, 50});
    GameObject& hidden = Box("Hidden", panel, {0, 0}, {50, 50});
    Box("UnderHidden", hidden, {0, 0}, {10, 10});
    // Hiding the parent must also drop UnderHidden, which stays active itself.
    hidden.SetActive(false);
    Box("Footer", root, {0, -700}, {500, 100});
    GameObject& off = MakeCanvas("Off", 1).GetGameObject();
    Box("OffBox", off, {0, 0}, {10, 10});
    off.SetActive(false);
    // This object has no canvas above it, so its active box must not be listed even though it has
    // an image.
    GameObject& loose = world.CreateObject("Loose");
    Box("NoCanvas", loose, {0, 0}, {10, 10});

    EXPECT_EQ(Names(Engine::BuildDrawList(world)),
              (std::vector<std::string>{"Panel:image", "Panel:text", "Icon:image", "Footer:image",
                                        "Popup:image"}));

    hidden.SetActive(true);
    // Moves the canvas from the front to behind the root one, so its popup goes from last in the
    // list to first.
    front.SetSortOrder(-1);
    EXPECT_EQ(Names(Engine::BuildDrawList(world)),
              (std::vector<std::string>{"Popup:image", "Panel:image", "Panel:text", "Icon:image",
                                        "Hidden:image", "UnderHidden:image", "Footer:image"}));
}

TEST_F(UiTest, DrawnImagesAndTextsCarryWhatTheRendererNeeds) {
    world.GetUi().SetScreenSize(540, 960);  // half a pixel per canvas unit
    GameObject& bar = Box("Bar", root, {0, -600}, {800, 60});
    Image& image = *bar.GetComponent<Image>();
    const auto sprite = std::make_shared<Engine::Sprite>(Engine::Sprite{"bar", nullptr});
    image.SetSprite(sprite);
    image.SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    image.SetFillMethod(FillMethod::Vertical);
    image.SetFillAmount(0.25f);
    Engine::Text& text = bar.AddComponent<Engine::Text>();
    text.SetText("LEVEL 3");
    text.SetFontSize(48);
    text.SetColor(Color::Black());
    text.SetAlignment(Engine::TextAnchor::MiddleRight);

    const auto items = Engine::BuildDrawList(world);
    ASSERT_EQ(items.size(), 2u);
    const auto& drawnImage = std::get<DrawnImage>(items[0]);
    // The bar's centre is canvas (540, 960 - 600 = 360) with y up, which is 1560 from the top. Its
    // left edge is 540 - 400 = 140 and its top 1560 - 30 = 1530; halved, this gives (70, 765) and
    // a size of 400 x 30.
    ExpectRect(drawnImage.rect, {70, 765, 400, 30});
    EXPECT_EQ(drawnImage.sprite, sprite);
    EXPECT_EQ(drawnImage.color, (Color{1.0f, 0.5f, 0.0f, 1.0f}));
    EXPECT_EQ(drawnImage.fillAmount, 0.25f);
    EXPECT_EQ(drawnImage.fillMethod, FillMethod::Vertical);
    EXPECT_FALSE(drawnImage.pressed);
    const auto& drawnText = std::get<DrawnText>(items[1]);
    ExpectRect(drawnText.rect, {70, 765, 400, 30});
    EXPECT_EQ(drawnText.text, "LEVEL 3");
    EXPECT_EQ(drawnText.fontSize, 24.0f) << "canvas units become pixels";
    EXPECT_EQ(drawnText.color, Color::Black());
    EXPECT_EQ(drawnText.alignment, Engine::TextAnchor::MiddleRight);
}

TEST(DrawnImage, FilledRectCoversTheFilledPart) {
    DrawnImage image;
    image.rect = {10, 20, 200, 100};
    image.fillAmount = 0.25f;
    image.fillMethod = FillMethod::Horizontal;
    ExpectRect(image.FilledRect(), {10, 20, 50, 100});
    // A quarter of the height 100 is 25, and the filled strip ends at the bottom edge 120, so it
    // starts at y 95.
    image.fillMethod = FillMethod::Vertical;  // from the bottom edge up
    ExpectRect(image.FilledRect(), {10, 95, 200, 25});
    // A radial fill is no rectangle, so the full one is returned whatever the amount.
    image.fillMethod = FillMethod::Radial;
    ExpectRect(image.FilledRect(), {10, 20, 200, 100});
}

TEST_F(UiTest, FillAmountStaysInItsRange) {
    Image& image = *Box("Bar", root, {0, 0}, {10, 10}).GetComponent<Image>();
    // The fourth case is NaN, which compares false with everything and could slip through a plain
    // clamp; it has to become 0. The infinities go to the nearer end of the range.
    const struct {
        float set;
        float kept;
    } cases[] = {{0.25f, 0.25f},      {-0.5f, 0.0f},    {1.5f, 1.0f},
                 {0.0f / 0.0f, 0.0f}, {INFINITY, 1.0f}, {-INFINITY, 0.0f}};
    for (const auto& sample : cases) {
        image.SetFillAmount(sample.set);
        EXPECT_EQ(image.FillAmount(), sample.kept) << sample.set;
    }
}

TEST_F(UiTest, FillTweenRunsOnGameTimeOrOnRealTimeWhenAsked) {
    Image& scaled = *Box("Scaled", root, {0, 0}, {10, 10}).GetComponent<Image>();
    Image& unscaled = *Box("Unscaled", root, {0, 100}, {10, 10}).GetComponent<Image>();
    scaled.SetFillAmount(0.0f);
    unscaled.SetFillAmount(0.2f);
    bool completed = false;
    scaled.FillTo(1.0f, 0.5f);
    unscaled.FillTo(1.0f, 0.5f).SetUnscaled().OnComplete([&completed] { completed = true; });
    // Stops game time after both tweens have started, so only the unscaled one may advance during
    // the next two steps.
    world.GetTime().SetTimeScale(0.0f);
    world.Step(0.25f);
    EXPECT_EQ(scaled.FillAmount(), 0.0f) << "game time stands still";
    // Half of the 0.5 seconds has passed: 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(unscaled.FillAmount(), 0.6f, 1e-5f);
    world.Step(0.25f);
    EXPECT_EQ(unscaled.FillAmount(), 1.0f);
    EXPECT_TRUE(completed);
    world.GetTime().SetTimeScale(1.0f);
    world.Step(0.25f);
    // The two steps at scale 0 must not count, so the tween is only now at half of its duration.
    EXPECT_NEAR(scaled.FillAmount(), 0.5f, 1e-5f);
    world.Step(0.25f);
    EXPECT_EQ(scaled.FillAmount(), 1.0f);
}

}  // namespace
