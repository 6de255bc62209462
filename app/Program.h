#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/scene/World.h"
#include "store/FolderLock.h"

namespace Engine {
class Sprite;
}

namespace Vitrok::Platform {
class AudioOutput;
class InterfaceAssets;
}  // namespace Vitrok::Platform

namespace Vitrok::App {

class AudioClosing;
struct WindowedSession;

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The desktop program: one world, its scenes, and either a window that draws every frame or a
// headless loop of fixed 1/60 s frame steps. Quitting, by the window or after the asked number
// of frames, delivers the world's quit hooks, which is where the game saves.
class Program {
public:
    // Level reports of headless runs go to `output`.
    explicit Program(Options options, std::ostream* output = nullptr);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    Engine::World& GetWorld() { return _world; }
    // Scenes that --scene can name; the game's own are registered from the start.
    void RegisterScene(std::string name, Engine::SceneBuilder builder);
    const std::vector<std::string>& SceneNames() const { return _sceneNames; }

    // Runs until quit; returns the exit status. One-line errors go to `errors`. Refused when
    // another program holds the data folder; a failure the game reported (Application's
    // Failure) ends it with a failure status, its message repeated last.
    int Run(std::ostream& errors);

    // What loading the scene for a window gives: the interface's assets being made for it, and
    // the pictures its first frame step hides.
    struct StartLoad {
        std::shared_ptr<Platform::InterfaceAssets> assets;
        std::vector<std::shared_ptr<Engine::Sprite>> hiddenPictures;
    };

    // Frame steps taken so far.
    std::int64_t Frames() const { return _frames; }
    // Frames drawn to the window so far; none while it rests, minimised or hidden.
    std::int64_t DrawnFrames() const { return _drawn; }

private:
    bool Prepare(std::ostream& errors, int& status);
    std::string SceneToLoad() const;
    bool FramesDone() const;
    int RunHeadless(std::ostream& errors);
    int RunWindowed(std::ostream& errors);
    void Finish();
    // Tells `errors` when the audio recording cannot be written; false then.
    bool ReportRecording(const Platform::AudioOutput& audio, std::ostream& errors) const;

    void LoadScene();

    StartLoad LoadForWindow();

    Options _options;
    std::ostream* _output;
    // One program at a time on a data folder; held from Prepare to the end.
    std::optional<Brennock::JsonSS::FolderLock> _lock;
    // A windowed run's audio device, let go of while the window and the world go.
    std::unique_ptr<AudioClosing> _audioClosing;
    Engine::World _world;
    // A windowed run's window, devices and sound, kept to the program's end (see Ending).
    std::unique_ptr<WindowedSession> _session;
    std::unique_ptr<Platform::AudioOutput> _audio;
    std::vector<std::string> _sceneNames;
    double _startedAt = 0.0;    // on SDL's clock, when Run began
    int _careerViolations = 0;  // reported by the career when the game quit
    std::int64_t _frames = 0;
    std::int64_t _drawn = 0;
};

// How the process goes once the program has run. Orderly: everything is let go of, one by one.
// Quick: the game has quit by then, its saves written and synced and its output flushed; what is
// left (the window, the GL context and its driver, the sound device, the world's memory) the
// system takes back at once as the process ends, where letting go of it took longer than the
// rest of a short run (the sound device alone waits out two chunks of sound before it closes).
// Sanitizer builds always end orderly, so that their leak check sees the whole program.
enum class Ending { Orderly, Quick };

// The whole program as `main` runs it: parses the arguments, prints help or a one-line error
// (status 2), or runs, and ends as `ending` says.
int RunCommandLine(int argc, const char* const* argv, std::ostream& output, std::ostream& errors,
                   Ending ending = Ending::Orderly);

}  // namespace Vitrok::App
