#pragma once

#include <SDL.h>

#include "engine/math/Math.h"

namespace Testing {

// A left-button mouse event at a window point, queued as SDL queues one: a press, a release, or
// a move with the button held.
inline void PushMouse(Uint32 type, const Engine::Vector2& at) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<int>(at.x);
        event.motion.y = static_cast<int>(at.y);
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(at.x);
        event.button.y = static_cast<int>(at.y);
    }
    SDL_PushEvent(&event);
}

}  // namespace Testing
