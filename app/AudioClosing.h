#pragma once

#include <memory>

#include <SDL.h>

#include "platform/AudioDevice.h"

namespace Vitrok::App {

// The audio device let go of on a thread of its own while the program ends: SDL plays a device's
// last chunks out before it lets go (some 25 ms, whatever was queued), which the program need
// not wait for while it lets go of its window and its world. The device itself goes, on the
// thread that made this, once the thread is done: SDL's audio is stopped where the program's
// other SDL subsystems are.
class AudioClosing {
public:
    // Nothing to do for an empty device.
    explicit AudioClosing(std::unique_ptr<Platform::AudioDevice> device);
    // Waits for the thread, then lets the device go.
    ~AudioClosing();
    AudioClosing(const AudioClosing&) = delete;
    AudioClosing& operator=(const AudioClosing&) = delete;

private:
    static int Close(void* closing);

    std::unique_ptr<Platform::AudioDevice> _device;
    SDL_Thread* _thread = nullptr;
};

}  // namespace Vitrok::App
