#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/WavWriter.h"
#include "engine/scene/World.h"
#include "platform/AudioDevice.h"

namespace Vitrok::Platform {

// The program's sound. The world's audio goes to a mixer that the program runs frame by frame:
// its samples are queued to the shell's audio device, when the shell has one, and written to a
// WAV file, when a recording was asked for. Without either the world's audio stays silent; a
// device that could not be had is told once (`deviceProblem`), as information, and the game
// plays on without sound.
class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    // `device` may be empty: no device was asked for, or none could be had (`deviceProblem`).
    AudioOutput(Engine::World& world, std::unique_ptr<AudioDevice> device,
                const std::string& deviceProblem,
                const std::optional<std::filesystem::path>& recording);
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool HasDevice() const { return _device != nullptr; }
    // Empty unless the recording cannot be written.
    std::string RecordingProblem() const;

    // After a frame of `seconds`: with a device, tops its queue up to a few frames ahead; else
    // mixes exactly `seconds` of sound, for the recording.
    void Advance(double seconds);
    // A resting program lets the device fall silent instead of running dry.
    void SetPaused(bool paused);
    // Finishes the recording and lets the device go; the world's audio is silent from then on.
    void Close();
    // The same, but the device is handed over, for the shell to let go of where that does not
    // hold the program up; empty when there was none.
    std::unique_ptr<AudioDevice> CloseHandingOver();

private:
    void Emit(std::size_t samples);

    Engine::World& _world;
    std::shared_ptr<Engine::Mixer> _mixer;
    std::unique_ptr<Engine::WavWriter> _recording;
    std::unique_ptr<AudioDevice> _device;
    bool _paused = false;
    double _owed = 0.0;  // samples due but not yet mixed, as a fraction
    std::vector<float> _buffer;
};

}  // namespace Vitrok::Platform
