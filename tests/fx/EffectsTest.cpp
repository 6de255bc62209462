/*
 * Checks three visual components in a stepped world: scrolling foam, a camera's depth texture
 * switch and a frame time label. The foam follows game time and holds still at scale zero, while
 * the label follows real time and keeps changing.
 */
#include <gtest/gtest.h>

#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "fx/DepthTexture.h"
#include "fx/SaveDisplay.h"
#include "fx/WaterTexture.h"

namespace {

TEST(Effects, WaterFoamScrollsOnGameTimeOnly) {
    Engine::World world;
    auto shared = std::make_shared<Engine::Material>("Water", Engine::Shading::Water);
    Engine::GameObject* water = nullptr;
    world.LoadScene([&](Engine::World& built) {
        water = &built.CreateObject("Water");
        water->AddComponent<Engine::Renderer>().SetSharedMaterials({shared});
        auto& foam = water->AddComponent<Vitrok::WaterTexture>();
        Engine::SetField(foam, "_foamSpeed", Engine::Vector2(0.1f, 0.0f));
        Brennock::RefSystem::UpdateSceneReferences(built);
    });
    // Fifty steps of 0.02 s make one second, so a speed of 0.1 gives an offset of 0.1.
    for (int i = 0; i < 50; ++i) {
        world.Step(0.02f);
    }
    const auto& own = water->GetComponent<Engine::Renderer>()->OwnMaterial();
    EXPECT_NEAR(own.MainTextureOffset().x, 0.1f, 1e-4);
    world.GetTime().SetTimeScale(0.0f);
    for (int i = 0; i < 50; ++i) {
        world.Step(0.02f);
    }
    EXPECT_NEAR(own.MainTextureOffset().x, 0.1f, 1e-4) << "paused game time holds the foam";
    EXPECT_EQ(shared->MainTextureOffset().x, 0.0f) << "only this renderer's copy scrolls";
}

TEST(Effects, DepthTextureSwitchesItsCameraOn) {
    Engine::World world;
    Engine::GameObject& eye = world.CreateObject("Camera");
    auto& camera = eye.AddComponent<Engine::Camera>();
    eye.AddComponent<DepthTexture>();
    world.Step(0.02f);
    EXPECT_TRUE(camera.renderDepthTexture);
}

TEST(Effects, FrameTimeOverlaySmoothsRealTimeAndSizesItsTextByTheScreen) {
    Engine::World world;
    world.GetTime().SetTimeScale(0.0f);
    world.CreateObject("Overlay").AddComponent<SaveDisplay>();
    const auto label = [&](int height) {
        Engine::Gui gui(1080, height);
        world.RunGui(gui);
        return gui.Labels().at(0);
    };
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(label(960).text, "1.7 ms (600 fps)") << "the first frame reads ten times too fast";
    // The expected texts fit a value that starts at zero and moves a tenth of the way to the frame
    // time each frame: 1.67 ms after one frame and 16.667 × (1 − 0.9^66) = 16.651 ms after 66, the
    // first to round to 16.7.
    for (int frame = 2; frame <= 66; ++frame) {
        world.Step(1.0f / 60.0f);
    }
    EXPECT_EQ(label(960).text, "16.7 ms (60 fps)") << "from the 66th frame on, paused game or not";
    const auto tall = label(1920);
    // Two percent of 1920 is 38.4; the whole number 38 is both font size and height.
    EXPECT_EQ(tall.style.fontSize, 38);
    EXPECT_EQ(tall.rect.height, 38.0f);
    EXPECT_EQ(tall.rect.width, 1080.0f);
}

}  // namespace
