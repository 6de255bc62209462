/*
 * Runs the game on the page's canvas. The constructor opens WebGL 2, prepares the saves folder,
 * and builds the renderer, the sound and the scenes; from then on the browser drives everything
 * through Frame, SetHidden, OnMouse and OnTouch. A frame fits the canvas, steps the world,
 * advances the sound, draws, and writes changed saves through. The canvas size kept by FitCanvas
 * is shared: it sets the drawing size, and ToPixels uses it to turn the browser's CSS positions
 * into canvas pixels, as Shown does the other way round.
 */
#include "web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "platform/DataFolders.h"
#include "scenes/SceneCatalog.h"
#include "store/AtomicFile.h"
#include "web/WebAudioDevice.h"

namespace Vitrok::Web {

namespace {

constexpr const char* kCanvas = "#canvas";
// Sharper than this costs a phone more than it shows.
constexpr double kMostPixelsPerCssPixel = 2.0;
// A frame after a long stall (a background tab, a debugger) counts as this long.
constexpr double kLongestStep = 0.1;

// clang-format off
EM_JS(void, TellFirstFrame, (), {
    Module.firstFrameMs = performance.now();
    if (Module.onFirstFrame) {
        Module.onFirstFrame();
    }
});
// clang-format on

EM_JS(void, TellFrames, (double frames), { Module.vitrokFrames = frames; });

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

// Throws when the context cannot be made or made current; the exception leaves the WebPage
// constructor, and vitrok_start shows its message on the page.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE OpenWebGl2() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;
    attributes.depth = true;
    attributes.antialias = true;
    // The tests read the canvas back after it was shown.
    attributes.preserveDrawingBuffer = true;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 ||
        emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        throw std::runtime_error("this browser offers no WebGL 2");
    }
    return context;
}

}  // namespace

// An option that takes a value counts only when another argument follows, so a last "--levels" is
// reported as left out. The value is consumed with its option: "--levels 3 --seed 7" takes two
// turns of the loop.
PageOptions ReadPageOptions(int argc, char** argv) {
    PageOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--autoplay") {
            options.autoplay = true;
        } else if (argument == "--levels" && hasValue) {
            // A negative number, or text atoi cannot read, gives 0.
            options.levels = std::max(0, std::atoi(argv[++i]));
        } else if (argument == "--seed" && hasValue) {
            options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else {
            std::fprintf(stderr, "vitrok: the page's address asks for '%s', which is left out\n",
                         argv[i]);
        }
    }
    return options;
}

// The order matters: WebGL comes first, so a browser without it fails before the folders are
// touched; the data paths and the seed are set before the scene loads, and the scenes are
// registered before one is loaded by name.
WebPage::WebPage(const PageOptions& options) {
    OpenWebGl2();
    std::string problem;
    const std::optional<Platform::DataFolders> folders =
        Platform::PrepareDataFolders(SaveFolder::kPath, problem);
    if (!folders) {
        throw std::runtime_error(problem);
    }
    // Holding the folder, no other tab is in the middle of a write there.
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folders->persistent);
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folders->data);
    _world.GetApplication().SetPersistentDataPath(folders->persistent);
    _world.GetApplication().SetDataPath(folders->data);
    if (options.seed) {
        _world.GetRandom().Seed(*options.seed);
    }
    _renderer = std::make_unique<Platform::FrameRenderer>(_world.GetLog());
    _audio = std::make_unique<Platform::AudioOutput>(
        _world, std::make_unique<WebAudioDevice>(Platform::AudioOutput::kSampleRate), "",
        std::nullopt);

    Scenes::GameOptions game;
    game.autoplay = options.autoplay;
    game.levels = options.levels;
    Scenes::RegisterScenes(
        [this](std::string name, Engine::SceneBuilder builder) {
            _world.RegisterScene(std::move(name), std::move(builder));
        },
        game);
    FitCanvas();
    _world.LoadScene(Scenes::kGameScene);
    // The first frame is timed from here, so the time spent loading is not played.
    _lastFrame = emscripten_get_now() / 1000.0;
}

// Runs before any member is destroyed, so the sound is closed while the world it was given still
// exists.
WebPage::~WebPage() {
    _audio->Close();
}

// Called before the first scene loads and on every visible frame, so a resized window or a changed
// pixel ratio is picked up without an event. A canvas of 390 by 844 CSS pixels at a ratio of 3 is
// held to a scale of 2 and gets 780 by 1688 pixels.
void WebPage::FitCanvas() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double scale = std::min(emscripten_get_device_pixel_ratio(), kMostPixelsPerCssPixel);
    const int width = std::max(1, static_cast<int>(std::lround(cssWidth * scale)));
    const int height = std::max(1, static_cast<int>(std::lround(cssHeight * scale)));
    // At least 1, since ToPixels divides by it; a canvas that is not laid out has a width of 0.
    _cssWidth = std::max(cssWidth, 1.0);
    // Setting a canvas's size clears it even when the size is the same, so it is set only on a
    // change.
    if (width != _width || height != _height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
        _width = width;
        _height = height;
    }
    _world.GetUi().SetScreenSize(_width, _height);
}

// Canvas pixels per CSS pixel, taken from the width and used for both axes: 780 over 390 gives 2.
float WebPage::ToPixels() const {
    return static_cast<float>(_width / _cssWidth);
}

void WebPage::Frame() {
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = std::clamp(now - _lastFrame, 0.0, kLongestStep);
    // Moved on even while hidden, so hidden frames do not add up into one long step.
    _lastFrame = now;
    if (_hidden) {
        return;
    }
    FitCanvas();
    _world.Step(static_cast<float>(elapsed));
    _audio->Advance(elapsed);
    Engine::Gui gui(_width, _height);
    _world.RunGui(gui);
    _renderer->Draw(_world, &gui, _width, _height);
    if (_frames++ == 0) {
        TellFirstFrame();
    }
    TellFrames(static_cast<double>(_frames));
    _saves.FlushChanges();
}

// The visibility event and the page's leaving may both report the same change; the second does
// nothing. The flush must follow the focus change, or the save made there would not be seen, and
// no later frame would send it while the page is hidden.
void WebPage::SetHidden(bool hidden) {
    if (hidden == _hidden) {
        return;
    }
    _hidden = hidden;
    // Focus lost is where the game saves; what it wrote goes to IndexedDB at once.
    _world.SetFocus(!hidden);
    _audio->SetPaused(hidden);
    _saves.FlushChanges();
    // The time spent hidden is not counted in the next frame.
    _lastFrame = emscripten_get_now() / 1000.0;
}

bool WebPage::OnMouse(int type, const EmscriptenMouseEvent& event) {
    // Presses and releases of other buttons are left to the browser; moves pass whatever their
    // button field says.
    if (event.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return false;
    }
    const float x = static_cast<float>(event.targetX) * ToPixels();
    const float y = static_cast<float>(event.targetY) * ToPixels();
    std::optional<Platform::PointerEvent> pointer;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        pointer = _pointers.MouseMove(x, y);
    } else {
        pointer = _pointers.MouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN, x, y);
    }
    if (pointer) {
        Platform::Deliver(*pointer, _world.GetUi());
    }
    return true;
}

// A cancelled touch counts as Up, so a finger the browser takes away does not stay pressed.
bool WebPage::OnTouch(int type, const EmscriptenTouchEvent& event) {
    const Platform::PointerPhase phase =
        type == EMSCRIPTEN_EVENT_TOUCHSTART  ? Platform::PointerPhase::Down
        : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? Platform::PointerPhase::Drag
                                             : Platform::PointerPhase::Up;
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The event also lists fingers that did not change; passing them on would repeat this
        // phase for them, such as an Up for a finger still down.
        if (!touch.isChanged) {
            continue;
        }
        const auto pointer = _pointers.Finger(touch.identifier, phase,
                                              static_cast<float>(touch.targetX) * ToPixels(),
                                              static_cast<float>(touch.targetY) * ToPixels());
        if (pointer) {
            Platform::Deliver(*pointer, _world.GetUi());
        }
    }
    // Taken: no scrolling, zooming or mouse events made from the touch.
    return true;
}

// Lists non-empty texts and images that carry a button, in draw order, with rectangles in CSS
// pixels: at 2 canvas pixels per CSS pixel, an x of 200 is written as 100.0. Other images are left
// out.
std::string WebPage::Shown() const {
    const float toCss = 1.0f / ToPixels();
    std::string json = "[";
    const auto add = [&](const char* kind, std::string_view name, const Engine::ScreenRect& at) {
        char rect[128];
        std::snprintf(rect, sizeof rect, "\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f",
                      at.x * toCss, at.y * toCss, at.width * toCss, at.height * toCss);
        // The text starts as "[", so a length above 1 means an entry is already there and a comma
        // is needed.
        json += std::string(json.size() > 1 ? "," : "") + "{\"" + kind + "\":\"" + Escaped(name) +
                "\"," + rect + "}";
    };
    for (const Engine::UiDrawItem& item : Engine::BuildDrawList(_world)) {
        // What is not a text must be an image: std::get below throws on any other kind of item.
        if (const auto* text = std::get_if<Engine::DrawnText>(&item)) {
            if (!text->text.empty()) {
                add("text", text->text, text->rect);
            }
        } else if (const auto& image = std::get<Engine::DrawnImage>(item);
                   image.object && image.object->GetComponent<Engine::Button>()) {
            add("button", image.object->Name(), image.rect);
        }
    }
    return json + "]";
}

}  // namespace Vitrok::Web
