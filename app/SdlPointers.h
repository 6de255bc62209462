#pragma once

#include <optional>

#include <SDL.h>

#include "app/CommandLine.h"
#include "platform/PointerInput.h"

namespace Vitrok::App {

// Reads SDL's mouse and touch events as pointer events. Each physical pointer is taken from one
// kind of event only: mouse events that SDL made from touches are passed over, and so are
// buttons other than the left one.
class SdlPointers {
public:
    // `window` is the window's size in its own units (mouse coordinates), `image` the size of
    // its image in pixels.
    std::optional<Platform::PointerEvent> Translate(const SDL_Event& event, WindowSize window,
                                                    WindowSize image);

private:
    Platform::PointerInput _input;
};

}  // namespace Vitrok::App
