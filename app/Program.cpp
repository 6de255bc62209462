#include "app/Program.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>

#include <SDL.h>

#include "app/DataFolders.h"
#include "app/DemoScene.h"
#include "app/Haptics.h"
#include "app/PointerInput.h"
#include "app/Window.h"
#include "app/render/FrameCapture.h"
#include "app/render/FrameRenderer.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/ui/Gui.h"
#include "fx/SaveDisplay.h"
#include "scenes/SceneCatalog.h"

namespace Vitrok::App {

namespace {

constexpr std::string_view kGameScene = "game";
constexpr std::string_view kDemoScene = "demo";
constexpr float kHeadlessStep = 1.0f / 60.0f;

// SDL's event queue, also headless: it turns an interrupt from the terminal into a quit event.
class EventQueue {
public:
    EventQueue() : _started(SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {}
    ~EventQueue() {
        if (_started) {
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
        }
    }
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    bool QuitAsked() {
        if (!_started) {
            return false;
        }
        SDL_PumpEvents();
        return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0;
    }

private:
    bool _started;
};

// Everything a windowed run holds while it lasts, in the order it must be let go.
struct WindowedSession {
    Window window;
    Haptics haptics;
    FrameRenderer renderer;
    PointerInput pointers;

    WindowedSession(const WindowSize& size, Engine::Log& log)
        : window("Vitrok", size), renderer(log) {}
};

void Deliver(const PointerEvent& pointer, Engine::UiSystem& ui) {
    const Engine::Vector2 at(pointer.x, pointer.y);
    switch (pointer.phase) {
        case PointerPhase::Down:
            ui.QueuePointerDown(pointer.pointer, at);
            break;
        case PointerPhase::Drag:
            ui.QueuePointerMove(pointer.pointer, at);
            break;
        case PointerPhase::Up:
            ui.QueuePointerUp(pointer.pointer, at);
            break;
    }
}

// One line per ended level: "level 3: victory in 48.2 s, units 21 player / 14 bot, 36 coins".
void PrintLevel(std::ostream& output, const Scenes::LevelReport& report) {
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s in %.1f s, units %d player / %d bot, %d coins\n", report.number,
                  report.victory ? "victory" : "defeat", report.seconds, report.playerUnits, report.botUnits,
                  report.coins);
    output << line << std::flush;
}

double Seconds(Uint64 from, Uint64 to) {
    return double(to - from) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

Program::Program(Options options, std::ostream* output) : _options(std::move(options)), _output(output) {
    RegisterScene(std::string(kDemoScene), BuildDemoScene);
    RegisterScene("crowd", BuildCrowdScene);
    Scenes::GameOptions game;
    game.autoplay = _options.autoplay;
    game.levels = _options.levels.value_or(0);
    if (_options.headless && _output) {
        game.onLevelEnded = [output = _output](const Scenes::LevelReport& report) { PrintLevel(*output, report); };
    }
    Scenes::RegisterScenes(
        [this](std::string name, Engine::SceneBuilder builder) { RegisterScene(std::move(name), std::move(builder)); },
        game);
}

void Program::LoadScene() {
    _world.LoadScene(SceneToLoad());
    if (_options.showFrameTime) {
        auto& overlay = _world.CreateObject("Frame Time").AddComponent<SaveDisplay>();
        Engine::SetField(overlay, "_offset", Engine::Vector2(16.0f, 16.0f));
    }
}


void Program::RegisterScene(std::string name, Engine::SceneBuilder builder) {
    if (std::find(_sceneNames.begin(), _sceneNames.end(), name) == _sceneNames.end()) {
        _sceneNames.push_back(name);
    }
    _world.RegisterScene(std::move(name), std::move(builder));
}

std::string Program::SceneToLoad() const {
    if (!_options.scene.empty()) {
        return _options.scene;
    }
    const bool hasGame =
        std::find(_sceneNames.begin(), _sceneNames.end(), kGameScene) != _sceneNames.end();
    return std::string(hasGame ? kGameScene : kDemoScene);
}

bool Program::Prepare(std::ostream& errors, int& status) {
    const std::string scene = SceneToLoad();
    if (std::find(_sceneNames.begin(), _sceneNames.end(), scene) == _sceneNames.end()) {
        std::string known;
        for (const std::string& name : _sceneNames) {
            known += (known.empty() ? "" : ", ") + name;
        }
        errors << "vitrok: --scene: no scene is named '" << scene << "' (there are: " << known
               << ")\n";
        status = kExitUsage;
        return false;
    }
    std::string problem;
    const std::optional<DataFolders> folders = PrepareDataFolders(_options.dataDir, problem);
    if (!folders) {
        errors << "vitrok: " << problem << "\n";
        status = kExitFailure;
        return false;
    }
    _world.GetApplication().SetPersistentDataPath(folders->persistent);
    _world.GetApplication().SetDataPath(folders->data);
    if (_options.seed) {
        _world.GetRandom().Seed(*_options.seed);
    }
    return true;
}

bool Program::FramesDone() const {
    return _options.frames && _frames >= *_options.frames;
}

int Program::Run(std::ostream& errors) {
    int status = kExitOk;
    if (!Prepare(errors, status)) {
        return status;
    }
    try {
        return _options.headless ? RunHeadless(errors) : RunWindowed(errors);
    } catch (const std::exception& failure) {
        errors << "vitrok: " << failure.what() << "\n";
        return kExitFailure;
    }
}

void Program::Finish() {
    // The game may have asked to quit itself, in which case its hooks have run already.
    if (!_world.GetApplication().QuitRequested()) {
        _world.Quit();
    }
}

int Program::RunHeadless(std::ostream& /*errors*/) {
    EventQueue events;
    _world.GetUi().SetScreenSize(_options.size.width, _options.size.height);
    LoadScene();
    while (!FramesDone() && !_world.GetApplication().QuitRequested() && !events.QuitAsked()) {
        _world.Step(kHeadlessStep);
        ++_frames;
    }
    Finish();
    return kExitOk;
}

int Program::RunWindowed(std::ostream& errors) {
    auto session = std::make_unique<WindowedSession>(_options.size, _world.GetLog());
    Window& window = session->window;
    if (session->haptics.Available()) {
        _world.GetDevice().SetVibrationHandler(
            [&haptics = session->haptics](int milliseconds) { haptics.Rumble(milliseconds); });
    }
    _world.GetUi().SetScreenSize(window.DrawableSize().width, window.DrawableSize().height);
    LoadScene();

    const double period = 1.0 / double(window.RefreshRate());
    Uint64 previous = SDL_GetPerformanceCounter();
    float dt = float(period);
    bool quit = false;
    WindowSize drawable = window.DrawableSize();
    while (!quit && !FramesDone() && !_world.GetApplication().QuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) {
                quit = true;
            } else if (event.type == SDL_WINDOWEVENT &&
                       event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _world.SetFocus(false);
            } else if (event.type == SDL_WINDOWEVENT &&
                       event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                _world.SetFocus(true);
            } else if (const auto pointer =
                           session->pointers.Translate(event, window.LogicalSize(), drawable)) {
                Deliver(*pointer, _world.GetUi());
            }
        }
        if (quit) {
            break;
        }
        drawable = window.DrawableSize();
        _world.GetUi().SetScreenSize(drawable.width, drawable.height);
        _world.Step(dt);
        ++_frames;
        Engine::Gui gui(drawable.width, drawable.height);
        _world.RunGui(gui);
        session->renderer.Draw(_world, &gui, drawable.width, drawable.height);
        window.Present();
        const Uint64 now = SDL_GetPerformanceCounter();
        // Without a display that waits, keep to its rate instead of running flat out.
        if (!window.SyncsToDisplay() && Seconds(previous, now) < period) {
            SDL_Delay(static_cast<Uint32>((period - Seconds(previous, now)) * 1000.0));
        }
        const Uint64 end = SDL_GetPerformanceCounter();
        dt = float(Seconds(previous, end));
        previous = end;
    }
    // The last frame is drawn once more to be read back, before the quit hooks change anything.
    bool shotFailed = false;
    if (_options.screenshot) {
        Engine::Gui gui(drawable.width, drawable.height);
        _world.RunGui(gui);
        session->renderer.Draw(_world, &gui, drawable.width, drawable.height);
        std::string problem;
        if (!WritePng(CaptureFrame(drawable.width, drawable.height), *_options.screenshot,
                      problem)) {
            errors << "vitrok: " << problem << "\n";
            shotFailed = true;
        }
    }
    Finish();
    return shotFailed ? kExitFailure : kExitOk;
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& output, std::ostream& errors) {
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const ParseResult parsed = ParseCommandLine(arguments);
    if (!parsed.Ok()) {
        errors << "vitrok: " << parsed.error << "\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        output << HelpText("vitrok");
        return kExitOk;
    }
    Program program(parsed.options, &output);
    return program.Run(errors);
}

}  // namespace Vitrok::App
