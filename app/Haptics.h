#pragma once

#include <SDL.h>

namespace Vitrok::App {

// The machine's first haptic device that can rumble, when it has one.
class Haptics {
public:
    Haptics();
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    bool Available() const { return _device != nullptr; }
    // Rumbles for `milliseconds`; nothing without a device.
    void Rumble(int milliseconds);

private:
    bool _started = false;
    SDL_Haptic* _device = nullptr;
};

}  // namespace Vitrok::App
