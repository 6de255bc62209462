#include "app/SdlAudioDevice.h"

#include <dlfcn.h>

namespace Vitrok::App {

namespace {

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

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(int sampleRate, std::string& problem,
                                                     bool& audioStarted) {
    QuietAlsa();
    audioStarted = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audioStarted) {
        problem = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceChunk;
    wanted.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device takes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        problem = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioDevice>(device);
}

SdlAudioDevice::~SdlAudioDevice() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Close() {
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
}

std::size_t SdlAudioDevice::Queued() const {
    return SDL_GetQueuedAudioSize(_device) / sizeof(float);
}

void SdlAudioDevice::Queue(std::span<const float> samples) {
    SDL_QueueAudio(_device, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SdlAudioDevice::SetPaused(bool paused) {
    SDL_PauseAudioDevice(_device, paused ? 1 : 0);
    if (paused) {
        SDL_ClearQueuedAudio(_device);
    }
}

}  // namespace Vitrok::App
