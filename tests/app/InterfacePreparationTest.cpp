#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "app/Window.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/InterfaceAssets.h"
#include "scenes/GameScene.h"
#include "tests/support/TempFolder.h"

// The windowed program makes its start screen's fonts and pictures on the side while its window
// opens. What it shows must not depend on that: the start screen of the shipped game, drawn with
// its interface made ready ahead, is the same start screen drawn by a renderer that makes
// everything when first asked for, pixel for pixel.
namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;

Engine::Texture Draw(Engine::World& world, Vitrok::Platform::FrameRenderer& renderer) {
    Engine::Gui gui(kWidth, kHeight);
    world.RunGui(gui);
    renderer.Draw(world, &gui, kWidth, kHeight);
    return Vitrok::Platform::CaptureFrame(kWidth, kHeight);
}

int DifferingPixels(const Engine::Texture& a, const Engine::Texture& b) {
    int differing = 0;
    for (std::size_t at = 0; at + 3 < a.rgba.size() && at + 3 < b.rgba.size(); at += 4) {
        differing += a.rgba[at] != b.rgba[at] || a.rgba[at + 1] != b.rgba[at + 1] ||
                     a.rgba[at + 2] != b.rgba[at + 2];
    }
    return differing;
}

// The shipped game's start screen, as a window of the tests' size shows it.
void LoadStartScreen(Engine::World& world, const Testing::TempFolder& folder) {
    world.GetApplication().SetPersistentDataPath(folder.Path());
    world.GetUi().SetScreenSize(kWidth, kHeight);
    world.LoadScene([](Engine::World& w) { Scenes::BuildGameScene(w, Scenes::GameOptions{}); });
}

TEST(InterfacePreparation, TheStartScreenMadeReadyAheadIsTheStartScreenMadeWhenAskedFor) {
    const Vitrok::App::Window window("test", {kWidth, kHeight}, false);
    const Testing::TempFolder folder;
    Engine::World world;
    LoadStartScreen(world, folder);

    // As the program starts: made ready from the loaded scene, then the first frame step.
    auto assets = std::make_shared<Vitrok::Platform::InterfaceAssets>();
    const Vitrok::Platform::InterfaceNeeds needs =
        Vitrok::Platform::NeedsOf(Engine::BuildDrawList(world), nullptr);
    ASSERT_FALSE(needs.fonts.empty()) << "the start screen has text";
    ASSERT_FALSE(needs.sprites.empty()) << "the start screen has pictures";
    assets->Prepare(needs);
    Vitrok::Platform::FrameRenderer ahead(world.GetLog(), assets);
    assets->Wait();
    for (const auto& sprite : needs.sprites) {
        EXPECT_TRUE(sprite->IsDrawn()) << sprite->name << " was made ahead";
    }
    world.Step(1.0f / 60.0f);
    const Engine::Texture seen = Draw(world, ahead);

    // The same frame again, by a renderer whose atlases were baked one by one as they were asked
    // for, and whose pictures are uploaded from the sprites as they are.
    auto plainAssets = std::make_shared<Vitrok::Platform::InterfaceAssets>();
    for (const Vitrok::Platform::FontKey& key : needs.fonts) {
        ASSERT_NE(plainAssets->Atlas(key), nullptr);
    }
    Vitrok::Platform::FrameRenderer plain(world.GetLog(), plainAssets);
    const Engine::Texture expected = Draw(world, plain);

    ASSERT_EQ(seen.width, expected.width);
    ASSERT_EQ(seen.height, expected.height);
    EXPECT_EQ(DifferingPixels(seen, expected), 0);
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Error).empty());
}

// A picture the interface asked for while the scene was drawn, still being painted on the side
// when the interface is put together, is waited for: the frame shows it, never a blank box (nor
// reads the sprite while the painter writes it).
TEST(InterfacePreparation, APictureStillBeingMadeWhenTheInterfaceStartsIsWaitedFor) {
    const Vitrok::App::Window window("test", {kWidth, kHeight}, false);
    Engine::World world;
    world.GetUi().SetScreenSize(kWidth, kHeight);
    Engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& cover = world.CreateObject("Cover", &canvas.GetTransform());
    cover.AddComponent<Engine::UiRect>().Place(Engine::Vector2(0.5f), Engine::Vector2(0.0f),
                                               Engine::Vector2(4000.0f));
    cover.AddComponent<Engine::Image>().SetSprite(Engine::Sprite::Drawn("slow red", [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto red = std::make_shared<Engine::Texture>();
        red->width = red->height = 8;
        red->rgba.assign(8 * 8 * 4, 255);
        for (std::size_t at = 0; at < red->rgba.size(); at += 4) {
            red->rgba[at + 1] = red->rgba[at + 2] = 0;
        }
        return red;
    }));
    world.Step(1.0f / 60.0f);
    Vitrok::Platform::FrameRenderer renderer(world.GetLog());

    const Engine::Texture seen = Draw(world, renderer);
    const Engine::Color middle = seen.Pixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, 0.9f);
    EXPECT_LT(middle.g, 0.1f);
    EXPECT_LT(middle.b, 0.1f);
}

// The start hides the stick until the first touch; its pictures, large, are made beside the
// second frame and uploaded at its end when the program foresees them, so that the frame of the
// first touch has nothing left to make.
TEST(InterfacePreparation, ForeseenPicturesAreMadeAndUploadedBeforeAnyFrameShowsThem) {
    const Vitrok::App::Window window("test", {kWidth, kHeight}, false);
    const Testing::TempFolder folder;
    Engine::World world;
    LoadStartScreen(world, folder);
    const std::vector<std::shared_ptr<Engine::Sprite>> loaded =
        Vitrok::Platform::NeedsOf(Engine::BuildDrawList(world), nullptr).sprites;
    auto assets = std::make_shared<Vitrok::Platform::InterfaceAssets>();
    Vitrok::Platform::FrameRenderer renderer(world.GetLog(), assets);
    world.Step(1.0f / 60.0f);
    Draw(world, renderer);
    std::vector<std::shared_ptr<Engine::Sprite>> hidden;
    for (const auto& sprite : loaded) {
        if (!sprite->IsDrawn()) {
            hidden.push_back(sprite);
        }
    }
    ASSERT_FALSE(hidden.empty()) << "the first frame hides the stick";

    renderer.Foresee(hidden);
    world.Step(1.0f / 60.0f);
    Draw(world, renderer);
    for (const auto& sprite : hidden) {
        EXPECT_TRUE(sprite->IsDrawn()) << sprite->name;
        EXPECT_FALSE(assets->TakeImage(sprite->GetTexture())) << sprite->name << " was uploaded";
    }
    EXPECT_TRUE(world.GetLog().Messages(Engine::LogLevel::Error).empty());
}

}  // namespace
