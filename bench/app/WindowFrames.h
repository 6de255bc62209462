#pragma once

#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <exception>
#include <memory>

#include "app/Window.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "platform/render/FrameRenderer.h"

namespace Bench {

// A phone-shaped window for the drawing benchmarks; none, and the benchmark skipped with the
// reason, where no display can be opened.
inline std::unique_ptr<Vitrok::App::Window> OpenWindow(benchmark::State& state) {
    try {
        return std::make_unique<Vitrok::App::Window>("bench", Vitrok::App::WindowSize{540, 960});
    } catch (const std::exception& failure) {
        state.SkipWithError(failure.what());
        return nullptr;
    }
}

// The benchmark's frames as the program makes them: the frame step, the immediate-mode pass,
// reading and drawing the scene, and waiting for the drawing to finish. Counts the draw calls
// and names the GL renderer.
inline void DrawFrames(benchmark::State& state, Engine::World& world, Vitrok::App::Window& window) {
    Vitrok::Platform::FrameRenderer renderer(world.GetLog());
    const auto size = window.DrawableSize();
    world.GetUi().SetScreenSize(size.width, size.height);
    for (auto _ : state) {
        world.Step(1.0f / 60.0f);
        Engine::Gui gui(size.width, size.height);
        world.RunGui(gui);
        renderer.Draw(world, &gui, size.width, size.height);
        glFinish();
        window.Present();
    }
    state.counters["draw_calls"] = renderer.DrawCalls();
    state.SetLabel(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

}  // namespace Bench
