/*
 * Holds one count on SDL's video and events, giving it back only if the start succeeded.
 */
#include "app/VideoStart.h"

#include <SDL.h>

#include "app/Window.h"

namespace Vitrok::App {

VideoStart::VideoStart() {
    DeliverPointersOnce();
    _started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

VideoStart::~VideoStart() {
    if (_started) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

}  // namespace Vitrok::App
