#include "app/AudioClosing.h"

#include <utility>

namespace Vitrok::App {

AudioClosing::AudioClosing(std::unique_ptr<Platform::AudioDevice> device)
    : _device(std::move(device)) {
    if (_device) {
        _thread = SDL_CreateThread(&AudioClosing::Close, "audio closing", this);
    }
    // Without a thread the device goes here, waiting as it always did.
    if (_device && !_thread) {
        _device->Close();
    }
}

AudioClosing::~AudioClosing() {
    if (_thread) {
        SDL_WaitThread(_thread, nullptr);
    }
    _device.reset();
}

int AudioClosing::Close(void* closing) {
    static_cast<AudioClosing*>(closing)->_device->Close();
    return 0;
}

}  // namespace Vitrok::App
