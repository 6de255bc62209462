#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/ui/DrawList.h"
#include "platform/render/InterfaceAssets.h"
#include "platform/render/MultisampleTarget.h"
#include "platform/render/SceneGatherer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiPainter.h"

namespace Engine {
class Gui;
class World;
}  // namespace Engine

namespace Vitrok::Platform {

// Samples a pixel that frames are drawn with on the current context's driver: 4 on a
// graphics card. None in a web page, whose canvas is multisampled for the renderer, and none on
// Mesa's software rasterisers, which draw a multisampled window in plain pixels all the same:
// the game has always looked so there, and its tests read those pixels.
int FrameSamples();

// Draws one frame of a world into framebuffer 0: the scene, then the interface's draw list (held
// buttons darker), then the labels of the frame's immediate-mode pass, with smooth edges where
// the driver smooths them (see FrameSamples). Reads the world only. Needs a current OpenGL 3.3
// core context.
class FrameRenderer {
public:
    // The interface's fonts and pictures come from `assets` (see UiPainter); water's foam is
    // `foam`, made here when none is given.
    explicit FrameRenderer(Engine::Log& log, std::shared_ptr<InterfaceAssets> assets = nullptr,
                           std::shared_ptr<Engine::Texture> foam = nullptr)
        : _target(FrameSamples()), _gatherer(std::move(foam)), _painter(log, std::move(assets)) {}

    void Draw(const Engine::World& world, const Engine::Gui* gui, int width, int height);
    // Pictures a later frame will show (the stick, hidden until the first touch): they are made
    // beside the next frame's scene and uploaded at its end, so that the frame that first shows
    // them does not stop to paint them.
    void Foresee(std::vector<std::shared_ptr<Engine::Sprite>> sprites) {
        _foreseen = std::move(sprites);
    }

    const SceneView& LastView() const { return _view; }
    // Samples a pixel of the frames drawn: 0 where they go straight to the framebuffer.
    int Samples() const { return _target.Samples(); }
    int DrawCalls() const { return _scene.DrawCalls() + _painter.DrawCalls(); }
    UiPainter& Painter() { return _painter; }

private:
    void PaintInterface(const std::vector<Engine::UiDrawItem>& items);

    MultisampleTarget _target;
    SceneGatherer _gatherer;
    SceneView _view;
    SceneRenderer _scene;
    UiPainter _painter;
    std::vector<std::shared_ptr<Engine::Sprite>> _foreseen;
};

// What the interface's draw list and an immediate-mode pass need made before they are drawn, as
// a FrameRenderer draws them.
InterfaceNeeds NeedsOf(const std::vector<Engine::UiDrawItem>& items, const Engine::Gui* gui);

}  // namespace Vitrok::Platform
