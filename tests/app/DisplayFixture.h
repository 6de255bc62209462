#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/Window.h"
#include "engine/math/Color.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"

namespace Testing {

// A pixel's colour in 0..255 channels.
struct Rgb {
    int r, g, b;
};

// A hidden window of its own, a fresh world and the renderer, for tests that look at pixels.
class DisplayTest : public ::testing::Test {
protected:
    static constexpr int kSize = 160;

    void SetUp() override {
        window = std::make_unique<Vitrok::App::Window>(
            "test", Vitrok::App::WindowSize{kSize, kSize}, false);
        renderer = std::make_unique<Vitrok::Platform::FrameRenderer>(world.GetLog());
        world.GetUi().SetScreenSize(kSize, kSize);
    }
    void TearDown() override {
        renderer.reset();
        window.reset();
    }

    // Steps the world once, draws it with its immediate-mode pass and reads the image back.
    const Engine::Texture& Render() {
        world.Step(1.0f / 60.0f);
        Engine::Gui gui(kSize, kSize);
        world.RunGui(gui);
        renderer->Draw(world, &gui, kSize, kSize);
        frame = Vitrok::Platform::CaptureFrame(kSize, kSize);
        return frame;
    }

    // A pixel, with (0, 0) the top-left corner.
    Rgb At(int x, int y) const {
        const std::size_t at = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return {frame.rgba[at], frame.rgba[at + 1], frame.rgba[at + 2]};
    }
    static Rgb Expected(const Engine::Color& color) {
        const auto byte = [](float c) {
            return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
        };
        return {byte(color.r), byte(color.g), byte(color.b)};
    }

    Engine::World world;
    std::unique_ptr<Vitrok::App::Window> window;
    std::unique_ptr<Vitrok::Platform::FrameRenderer> renderer;
    Engine::Texture frame;
};

inline ::testing::AssertionResult Near(const Rgb& seen, const Rgb& expected, int tolerance = 3) {
    if (std::abs(seen.r - expected.r) <= tolerance && std::abs(seen.g - expected.g) <= tolerance &&
        std::abs(seen.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "saw (" << seen.r << ", " << seen.g << ", " << seen.b << "), expected (" << expected.r
           << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace Testing
