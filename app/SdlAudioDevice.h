#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "platform/AudioDevice.h"

namespace Vitrok::App {

// The machine's default audio device through SDL, fed from the main thread: no callback thread
// of ours. SDL converts the mono float samples to whatever the device takes.
class SdlAudioDevice final : public Platform::AudioDevice {
public:
    // Empty, with `problem` set to one line, when there is no audio or no device. SDL's audio
    // is started for the device, which stops it when it goes; where no device could be had and
    // `audioStarted` is set, it is left to the caller to stop, whenever suits it.
    static std::unique_ptr<SdlAudioDevice> Open(int sampleRate, std::string& problem,
                                                bool& audioStarted);
    // Takes over a device that SDL opened.
    explicit SdlAudioDevice(SDL_AudioDeviceID device) : _device(device) {}
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::size_t Queued() const override;
    void Queue(std::span<const float> samples) override;
    void SetPaused(bool paused) override;
    // SDL plays the device's last two chunks out first (some 25 ms).
    void Close() override;

private:
    SDL_AudioDeviceID _device;  // 0 once closed
};

}  // namespace Vitrok::App
