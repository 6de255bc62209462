#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/World.h"
#include "platform/AudioOutput.h"
#include "platform/PointerInput.h"
#include "platform/render/FrameRenderer.h"
#include "scenes/GameScene.h"
#include "web/SaveFolder.h"

struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;

namespace Vitrok::Web {

// What the page's address asks for (?autoplay&levels=N&seed=S).
struct PageOptions {
    bool autoplay = false;
    int levels = 0;
    std::optional<std::uint32_t> seed;
};

// Reads "--autoplay", "--levels N" and "--seed N", as the page's shell passes its address's
// parameters; anything else is logged and left out.
PageOptions ReadPageOptions(int argc, char** argv);

// The game on the page's canvas: one world and its game scene, drawn with WebGL 2 every frame
// the browser asks for; the mouse and fingers on the canvas as pointers; sound through Web Audio;
// saves in IndexedDB. A hidden tab is focus lost: the game saves, and nothing is stepped, drawn
// or heard until the tab shows again.
class WebPage {
public:
    explicit WebPage(const PageOptions& options);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // One frame of the browser's animation loop.
    void Frame();
    // The texts and the buttons the interface shows now, with their rectangles in the canvas's
    // CSS pixels, as JSON: what the page's tests look for. A button is named by its object.
    std::string Shown() const;

    void SetHidden(bool hidden);
    bool OnMouse(int type, const EmscriptenMouseEvent& event);
    bool OnTouch(int type, const EmscriptenTouchEvent& event);

private:
    void FitCanvas();
    float ToPixels() const;

    Engine::World _world;
    std::unique_ptr<Platform::FrameRenderer> _renderer;
    std::unique_ptr<Platform::AudioOutput> _audio;
    Platform::PointerInput _pointers;
    SaveFolder _saves;
    int _width = 0;
    int _height = 0;
    double _cssWidth = 1.0;
    double _lastFrame = 0.0;
    bool _hidden = false;
    std::int64_t _frames = 0;
};

}  // namespace Vitrok::Web
