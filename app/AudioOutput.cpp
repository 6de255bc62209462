#include "app/AudioOutput.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SilentAudio.h"

namespace Vitrok::App {

namespace {

// How far ahead of the device the mix runs: enough for a late frame or two, short enough that
// a sound follows its event without a noticeable delay.
constexpr double kDeviceLead = 0.06;
constexpr Uint16 kDeviceChunk = 512;

extern "C" void IgnoreAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/,
                                int /*error*/, const char* /*format*/, ...) {}

// ALSA, which SDL loads for itself, writes every failure to open a device to standard error, on
// every try, whatever the caller does with the failure. Its error handler is made a silent one;
// the program tells the failure once, through the log. The library stays loaded for good, so
// that what it keeps for the life of the process stays reachable and is no leak.
void QuietAlsa() {
    void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_NODELETE);
    if (!alsa) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set(&IgnoreAlsaError);
    }
}

}  // namespace

AudioOutput::AudioOutput(Engine::World& world, bool useDevice,
                         const std::optional<std::filesystem::path>& recording)
    : _world(world) {
    std::string problem;
    const bool device = useDevice && OpenDevice(problem);
    if (recording) {
        _recording = std::make_unique<Engine::WavWriter>(*recording, kSampleRate);
    }
    if (device || (_recording && _recording->Ok())) {
        _mixer = std::make_shared<Engine::Mixer>(kSampleRate);
        _world.GetAudio().SetBackend(_mixer);
    } else if (useDevice) {
        _world.GetAudio().SetBackend(
            std::make_shared<Engine::SilentAudio>(_world.GetLog(), problem));
    }
}

AudioOutput::~AudioOutput() {
    Close();
}

bool AudioOutput::OpenDevice(std::string& problem) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        problem = std::string("no audio: ") + SDL_GetError();
        return false;
    }
    _started = true;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceChunk;
    wanted.callback = nullptr;  // queued from the main thread: no callback thread of ours
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        problem = std::string("no audio device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _started = false;
        return false;
    }
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

std::string AudioOutput::RecordingProblem() const {
    return _recording ? _recording->Problem() : std::string();
}

void AudioOutput::Advance(double seconds) {
    if (!_mixer || _paused) {
        return;
    }
    if (_device) {
        const auto queued = SDL_GetQueuedAudioSize(_device) / sizeof(float);
        const auto lead = static_cast<std::size_t>(kDeviceLead * kSampleRate);
        Emit(lead > queued ? lead - queued : 0);
        return;
    }
    _owed += std::max(0.0, seconds) * kSampleRate;
    const double whole = std::floor(_owed);
    _owed -= whole;
    Emit(static_cast<std::size_t>(whole));
}

void AudioOutput::Emit(std::size_t samples) {
    if (samples == 0) {
        return;
    }
    _buffer.resize(samples);
    _mixer->Mix(_buffer);
    if (_device) {
        SDL_QueueAudio(_device, _buffer.data(), static_cast<Uint32>(samples * sizeof(float)));
    }
    if (_recording) {
        _recording->Write(_buffer);
    }
}

void AudioOutput::SetPaused(bool paused) {
    if (paused == _paused) {
        return;
    }
    _paused = paused;
    if (_device) {
        SDL_PauseAudioDevice(_device, paused ? 1 : 0);
        if (paused) {
            SDL_ClearQueuedAudio(_device);
        }
    }
}

void AudioOutput::Close() {
    if (_mixer) {
        _world.GetAudio().SetBackend(nullptr);
        _mixer.reset();
    }
    if (_recording) {
        _recording->Close();
    }
    if (_device) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _started = false;
    }
}

}  // namespace Vitrok::App
