#pragma once

#include "platform/render/SceneGatherer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiPainter.h"

namespace Engine {
class Gui;
class World;
}  // namespace Engine

namespace Vitrok::Platform {

// Draws one frame of a world: the scene, then the interface's draw list (held buttons darker),
// then the labels of the frame's immediate-mode pass. Reads the world only. Needs a current
// OpenGL 3.3 core context.
class FrameRenderer {
public:
    explicit FrameRenderer(Engine::Log& log) : _painter(log) {}

    void Draw(const Engine::World& world, const Engine::Gui* gui, int width, int height);

    const SceneView& LastView() const { return _view; }
    int DrawCalls() const { return _scene.DrawCalls() + _painter.DrawCalls(); }
    UiPainter& Painter() { return _painter; }

private:
    void PaintInterface(const Engine::World& world);

    SceneGatherer _gatherer;
    SceneView _view;
    SceneRenderer _scene;
    UiPainter _painter;
};

}  // namespace Vitrok::Platform
