/*
 * Holds SDL's haptic subsystem and at most one open device from construction to destruction,
 * closing the device before the subsystem.
 */
#include "app/Haptics.h"

namespace Vitrok::App {

namespace {

constexpr float kStrength = 0.75f;

}  // namespace

Haptics::Haptics() {
    _started = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!_started) {
        return;
    }
    // The search stops once `_device` is set; a device that opens but fails either rumble check is
    // closed before the next index is tried.
    for (int index = 0; index < SDL_NumHaptics() && !_device; ++index) {
        SDL_Haptic* const device = SDL_HapticOpen(index);
        if (device && SDL_HapticRumbleSupported(device) == SDL_TRUE &&
            SDL_HapticRumbleInit(device) == 0) {
            _device = device;
        } else if (device) {
            SDL_HapticClose(device);
        }
    }
}

Haptics::~Haptics() {
    if (_device) {
        SDL_HapticClose(_device);
    }
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void Haptics::Rumble(int milliseconds) {
    if (_device && milliseconds > 0) {
        SDL_HapticRumblePlay(_device, kStrength, static_cast<Uint32>(milliseconds));
    }
}

}  // namespace Vitrok::App
