#pragma once

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/scene/World.h"

namespace Vitrok::App {

// The program's sound. The world's audio goes to a mixer that the program runs on its own
// thread, frame by frame: its samples are queued to the machine's audio device, when the run
// asked for one and the machine has one, and written to a WAV file, when a recording was asked
// for. Without either the world's audio stays silent; a device that cannot be had is told
// once, as information, and the game plays on without sound.
class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    AudioOutput(Engine::World& world, bool useDevice,
                const std::optional<std::filesystem::path>& recording);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool HasDevice() const { return _device != 0; }
    // Empty unless the recording cannot be written.
    std::string RecordingProblem() const;

    // After a frame of `seconds`: with a device, tops its queue up to a few frames ahead; else
    // mixes exactly `seconds` of sound, for the recording.
    void Advance(double seconds);
    // A resting program lets the device fall silent instead of running dry.
    void SetPaused(bool paused);
    // Finishes the recording; the world's audio is silent from then on.
    void Close();

private:
    bool OpenDevice(std::string& problem);
    void Emit(std::size_t samples);

    Engine::World& _world;
    std::shared_ptr<Engine::Mixer> _mixer;
    std::unique_ptr<Engine::WavWriter> _recording;
    SDL_AudioDeviceID _device = 0;
    bool _started = false;
    bool _paused = false;
    double _owed = 0.0;  // samples due but not yet mixed, as a fraction
    std::vector<float> _buffer;
};

}  // namespace Vitrok::App
