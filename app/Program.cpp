#include "app/Program.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <SDL.h>

#include "app/AudioClosing.h"
#include "app/AudioOpening.h"
#include "app/Haptics.h"
#include "app/PreferenceFolder.h"
#include "app/SdlPointers.h"
#include "app/VideoStart.h"
#include "app/Window.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "fx/SaveDisplay.h"
#include "platform/AudioOutput.h"
#include "platform/DataFolders.h"
#include "platform/render/FoamTexture.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/FrameRenderer.h"
#include "scenes/GameScene.h"
#include "scenes/SceneCatalog.h"
#include "store/AtomicFile.h"

namespace Vitrok::App {

using Platform::AudioOutput;
using Platform::CaptureFrame;
using Platform::DataFolders;
using Platform::FrameRenderer;
using Platform::WritePng;

namespace {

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

// One line per ended level:
// "level 3: victory in 48.2 s, units 21 player / 14 bot / 1 neutral, 36 coins"; in a career it
// goes on with the kings, what was bought and the skin worn, and a line for each violation.
void PrintLevel(std::ostream& output, const Scenes::LevelReport& report) {
    char line[512];
    int length =
        std::snprintf(line, sizeof line,
                      "level %d: %s in %.1f s, units %d player / %d bot / %d neutral, %d coins",
                      report.number, report.victory ? "victory" : "defeat", report.seconds,
                      report.playerUnits, report.botUnits, report.neutralUnits, report.coins);
    if (const auto& career = report.career;
        career && length > 0 && length < static_cast<int>(sizeof line)) {
        std::snprintf(
            line + length, sizeof line - static_cast<std::size_t>(length),
            "; king strikes %d player / %d bot, king lists %d / %d, bought %d king / %d income / "
            "%d "
            "skin, king level %d, income level %d, skin %s%s%s%s",
            career->kingStrikes[0], career->kingStrikes[1], career->kingListSizes[0],
            career->kingListSizes[1], career->kingLevelsBought, career->incomeLevelsBought,
            career->skinsBought, career->kingLevel, career->incomeLevel,
            Vitrok::SkinName(career->skin).c_str(), career->spun ? ", roulette spun" : "",
            career->held > 0.0f
                ? (", held " + std::to_string(static_cast<int>(career->held)) + " s").c_str()
                : "",
            career->unitsFallen > 0
                ? (", " + std::to_string(career->unitsFallen) + " off the field").c_str()
                : "");
    }
    output << line << "\n";
    if (report.career) {
        for (const std::string& violation : report.career->violations) {
            output << "level " << report.number << ": violation: " << violation << "\n";
        }
    }
    output << std::flush;
}

// The line that closes a career, and a line for each of its own violations.
void PrintCareer(std::ostream& output, const Scenes::CareerSummary& summary, double wallSeconds) {
    const auto& q = summary.strikesByQuarter;
    char line[512];
    std::snprintf(
        line, sizeof line,
        "career: %d levels, %d victories, %.1f game s a level, king strikes a level by quarter "
        "%.2f / %.2f / %.2f / %.2f player, %.2f / %.2f / %.2f / %.2f bot, %d skins worn, "
        "%d violations, %.1f s\n",
        summary.levels, summary.victories,
        summary.levels > 0 ? summary.gameSeconds / summary.levels : 0.0, q[0][0], q[0][1], q[0][2],
        q[0][3], q[1][0], q[1][1], q[1][2], q[1][3], summary.skinsWorn, summary.violationCount,
        wallSeconds);
    output << line;
    for (const std::string& violation : summary.violations) {
        output << "career: violation: " << violation << "\n";
    }
    output << std::flush;
}

double Now() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// Keeps frames from coming faster than the display shows them. Where the swap waits for the
// display, the display sets the pace; where it does not (no sync, or a sync that is promised and
// not kept, as on a virtual display), each frame waits for its due time. Due times follow each
// other a period apart, so the rate matches the display's on average although a wait can only be
// asked for in whole milliseconds.
class FramePacer {
public:
    FramePacer(double period, bool displayWaits)
        : _period(period), _displayWaits(displayWaits), _last(Now()), _due(_last) {}

    // After a frame: waits until the next one is due; the seconds since the last frame ended.
    double EndFrame() {
        const double now = Now();
        _due += _period;
        const bool paced = _displayWaits && now - _last >= kKeptSync * _period;
        if (paced || _due < now - _period) {
            // Following the display, or too far behind to catch up: due times start afresh.
            _due = now;
        } else if (_due > now) {
            SDL_Delay(static_cast<Uint32>(std::ceil((_due - now) * 1000.0)));
        }
        const double end = Now();
        const double elapsed = end - _last;
        _last = end;
        return elapsed;
    }
    // After a rest: the next frame counts from now, and its step is one period.
    void Restart() {
        _last = Now() - _period;
        _due = Now();
    }

private:
    // A frame that took less than this share of a period did not wait for the display.
    static constexpr double kKeptSync = 0.9;

    double _period;
    bool _displayWaits;
    double _last;
    double _due;
};

// Whether a window event hides the window (minimised, or hidden), or shows it again.
bool HidesWindow(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                                             event.window.event == SDL_WINDOWEVENT_HIDDEN);
}

bool ShowsWindow(const SDL_Event& event) {
    return event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_RESTORED ||
                                             event.window.event == SDL_WINDOWEVENT_SHOWN ||
                                             event.window.event == SDL_WINDOWEVENT_MAXIMIZED);
}

// F11, or Alt with Enter: the keys that switch between a window and the full screen.
bool TogglesFullscreen(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat) {
        return false;
    }
    const SDL_Keycode key = event.key.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    return key == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0);
}

// Escape, or a device's own back key: the interface's "back".
bool GoesBack(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && !event.key.repeat &&
           (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK);
}

}  // namespace

// Everything a windowed run holds while it lasts, in the order it must be let go. SDL's video
// starts before anything runs beside the main thread; then the scene is loaded and the foam
// made on threads of their own while the window opens, and the audio device opens while the
// renderer is made, which waits for the loading.
struct WindowedSession {
    VideoStart video;
    std::future<Program::StartLoad> loading;
    std::future<std::shared_ptr<Engine::Texture>> foam;
    Window window;
    Haptics haptics;
    AudioOpening audio;
    Program::StartLoad loaded;
    FrameRenderer renderer;
    SdlPointers pointers;

    // `load` has the world to itself until it returns.
    WindowedSession(const WindowSize& size, Engine::Log& log,
                    std::function<Program::StartLoad()> load)
        : loading(std::async(std::launch::async | std::launch::deferred, std::move(load))),
          foam(std::async(std::launch::async | std::launch::deferred,
                          [] { return Platform::MakeFoamTexture(); })),
          window("Vitrok", size),
          audio(AudioOutput::kSampleRate),
          loaded(loading.get()),
          renderer(log, loaded.assets, foam.get()) {}
};

Program::Program(Options options, std::ostream* output)
    : _options(std::move(options)), _output(output) {
    Scenes::GameOptions game;
    game.autoplay = _options.autoplay || _options.novice;
    game.novice = _options.novice;
    game.levels = _options.levels.value_or(0);
    game.career = _options.career;
    if (_options.headless && _output) {
        game.onLevelEnded = [output = _output](const Scenes::LevelReport& report) {
            PrintLevel(*output, report);
        };
    }
    game.onCareerEnded = [this](const Scenes::CareerSummary& summary) {
        _careerViolations += summary.violationCount;
        if (_options.headless && _output) {
            PrintCareer(*_output, summary, Now() - _startedAt);
        }
    };
    Scenes::RegisterScenes(
        [this](std::string name, Engine::SceneBuilder builder) {
            RegisterScene(std::move(name), std::move(builder));
        },
        game);
}

Program::~Program() = default;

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
    return _options.scene.empty() ? std::string(Scenes::kGameScene) : _options.scene;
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
    const std::optional<std::filesystem::path> persistent =
        _options.dataDir ? _options.dataDir : PreferenceFolder(problem);
    const std::optional<DataFolders> folders =
        persistent ? Platform::PrepareDataFolders(*persistent, problem) : std::nullopt;
    if (!folders) {
        errors << "vitrok: " << problem << "\n";
        status = kExitFailure;
        return false;
    }
    _lock = Brennock::JsonSS::FolderLock::Acquire(folders->persistent, problem);
    if (!_lock) {
        errors << "vitrok: " << problem << "\n";
        status = kExitFailure;
        return false;
    }
    // Holding the folder, no other program is in the middle of a write there.
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folders->persistent);
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folders->data);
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
    _startedAt = Now();
    int status = kExitOk;
    if (!Prepare(errors, status)) {
        return status;
    }
    try {
        status = _options.headless ? RunHeadless(errors) : RunWindowed(errors);
    } catch (const std::exception& failure) {
        errors << "vitrok: " << failure.what() << "\n";
        return kExitFailure;
    }
    // A problem the player must act on (a key file that cannot be used, a last save that
    // failed): said once more, last, where it cannot be missed.
    const std::string& failure = _world.GetApplication().Failure();
    if (!failure.empty()) {
        errors << "vitrok: " << failure << "\n";
        return kExitFailure;
    }
    if (_careerViolations > 0 && status == kExitOk) {
        errors << "vitrok: the career broke " << _careerViolations << " of its checks\n";
        return kExitFailure;
    }
    return status;
}

void Program::Finish() {
    // The game may have asked to quit itself, in which case its hooks have run already.
    if (!_world.GetApplication().QuitRequested()) {
        _world.Quit();
    }
}

int Program::RunHeadless(std::ostream& errors) {
    EventQueue events;
    // Headless runs make no sound; with a recording the mix goes to the file alone.
    AudioOutput audio(_world, nullptr, "", _options.recordAudio);
    if (!ReportRecording(audio, errors)) {
        return kExitFailure;
    }
    _world.GetUi().SetScreenSize(_options.size.width, _options.size.height);
    LoadScene();
    while (!FramesDone() && !_world.GetApplication().QuitRequested() && !events.QuitAsked()) {
        _world.Step(kHeadlessStep);
        audio.Advance(kHeadlessStep);
        ++_frames;
    }
    Finish();
    audio.Close();
    return ReportRecording(audio, errors) ? kExitOk : kExitFailure;
}

bool Program::ReportRecording(const AudioOutput& audio, std::ostream& errors) const {
    const std::string problem = audio.RecordingProblem();
    if (!problem.empty()) {
        errors << "vitrok: " << problem << "\n";
    }
    return problem.empty();
}

Program::StartLoad Program::LoadForWindow() {
    _world.GetUi().SetScreenSize(_options.size.width, _options.size.height);
    LoadScene();
    StartLoad load{std::make_shared<Platform::InterfaceAssets>(), {}};
    Platform::InterfaceNeeds needs = Platform::NeedsOf(Engine::BuildDrawList(_world), nullptr);
    load.hiddenPictures = std::exchange(needs.sprites, {});
    load.assets->Prepare(std::move(needs));
    return load;
}

int Program::RunWindowed(std::ostream& errors) {
    // The scene is loaded beside the window as it opens, and the fonts its interface shows are
    // baked on the side from then on. Its pictures wait for the first frame, which makes them
    // beside the driver's work on the scene: the scene as loaded still shows what its first
    // frame step hides (the stick, the hand), some of it large. Those hidden ones are made beside
    // the second frame, on the start screen, where they would otherwise stop the frame that first
    // shows them (the stick at the first touch).
    _session = std::make_unique<WindowedSession>(_options.size, _world.GetLog(),
                                                 [this] { return LoadForWindow(); });
    WindowedSession& session = *_session;
    std::vector<std::shared_ptr<Engine::Sprite>> startPictures =
        std::exchange(session.loaded.hiddenPictures, {});
    Window& window = session.window;
    if (session.haptics.Available()) {
        _world.GetDevice().SetVibrationHandler(
            [&haptics = session.haptics](int milliseconds) { haptics.Rumble(milliseconds); });
    }
    std::string deviceProblem;
    _audio = std::make_unique<AudioOutput>(_world, session.audio.Take(deviceProblem), deviceProblem,
                                           _options.recordAudio);
    AudioOutput& audio = *_audio;
    if (!ReportRecording(audio, errors)) {
        return kExitFailure;
    }
    if (_options.fullscreen) {
        window.SetFullscreen(true);
    }
    _world.GetUi().SetScreenSize(window.DrawableSize().width, window.DrawableSize().height);
    // The interface's sprites are the world's again.
    session.loaded.assets->Wait();

    const double period = 1.0 / double(window.RefreshRate());
    FramePacer pacer(period, window.SyncsToDisplay());
    float dt = float(period);
    bool quit = false;
    bool resting =
        (SDL_GetWindowFlags(window.Handle()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
    WindowSize drawable = window.DrawableSize();
    const auto handle = [&](const SDL_Event& event) {
        if (event.type == SDL_QUIT) {
            quit = true;
        } else if (TogglesFullscreen(event)) {
            window.SetFullscreen(!window.IsFullscreen());
        } else if (GoesBack(event)) {
            _world.GetUi().QueueBack();
        } else if (HidesWindow(event)) {
            resting = true;
        } else if (ShowsWindow(event)) {
            resting = false;
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            _world.SetFocus(false);
        } else if (event.type == SDL_WINDOWEVENT &&
                   event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            _world.SetFocus(true);
        } else if (const auto pointer =
                       session.pointers.Translate(event, window.LogicalSize(), drawable)) {
            Platform::Deliver(*pointer, _world.GetUi());
        }
    };
    while (!quit && !FramesDone() && !_world.GetApplication().QuitRequested()) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            handle(event);
        }
        if (quit) {
            break;
        }
        if (resting) {
            // Nobody sees the window: nothing is stepped or drawn until an event wakes it.
            audio.SetPaused(true);
            while (resting && !quit && SDL_WaitEvent(&event)) {
                handle(event);
            }
            audio.SetPaused(false);
            pacer.Restart();
            continue;
        }
        drawable = window.DrawableSize();
        _world.GetUi().SetScreenSize(drawable.width, drawable.height);
        _world.Step(dt);
        ++_frames;
        audio.Advance(dt);
        Engine::Gui gui(drawable.width, drawable.height);
        _world.RunGui(gui);
        session.renderer.Draw(_world, &gui, drawable.width, drawable.height);
        window.Present();
        if (++_drawn == 1) {
            session.renderer.Foresee(std::move(startPictures));
        }
        dt = float(pacer.EndFrame());
    }
    // The last frame is drawn once more to be read back, before the quit hooks change anything.
    bool shotFailed = false;
    if (_options.screenshot) {
        Engine::Gui gui(drawable.width, drawable.height);
        _world.RunGui(gui);
        session.renderer.Draw(_world, &gui, drawable.width, drawable.height);
        std::string problem;
        if (!WritePng(CaptureFrame(drawable.width, drawable.height), *_options.screenshot,
                      problem)) {
            errors << "vitrok: " << problem << "\n";
            shotFailed = true;
        }
    }
    Finish();
    _audioClosing = std::make_unique<AudioClosing>(audio.CloseHandingOver());
    const bool recorded = ReportRecording(audio, errors);
    return shotFailed || !recorded ? kExitFailure : kExitOk;
}

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// Ends the process with `status` at once: what is written is flushed first, no destructor runs.
[[noreturn]] void EndNow(int status, std::ostream& output, std::ostream& errors) {
    output.flush();
    errors.flush();
    std::fflush(nullptr);
    std::_Exit(status);
}

}  // namespace

int RunCommandLine(int argc, const char* const* argv, std::ostream& output, std::ostream& errors,
                   Ending ending) {
    const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
    const ParseResult parsed = ParseCommandLine(arguments);
    if (!parsed.Ok()) {
        errors << "vitrok: " << parsed.error << "\n";
        return kExitUsage;
    }
    if (parsed.options.help) {
        output << HelpText("vitrok", DefaultDataFolder());
        return kExitOk;
    }
    if (parsed.options.version) {
        output << VersionText("vitrok") << "\n";
        return kExitOk;
    }
    Program program(parsed.options, &output);
    const int status = program.Run(errors);
    if (ending == Ending::Quick && !kSanitized) {
        EndNow(status, output, errors);
    }
    return status;
}

}  // namespace Vitrok::App
