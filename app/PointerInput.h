#pragma once

#include <array>
#include <optional>

#include <SDL.h>

#include "app/CommandLine.h"

namespace Vitrok::App {

enum class PointerPhase { Down, Drag, Up };

// One pointer event for the interface, in pixels of the window's image from its top-left
// corner. The mouse is pointer -1; fingers are 0, 1, ... in the order they touched.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointer = -1;
    float x = 0.0f;
    float y = 0.0f;
};

// Turns SDL's mouse and touch events into pointer events. Each physical pointer is taken from one
// kind of event only: mouse events that SDL made from touches are passed over, and the mouse is
// only followed while its left button is held.
class PointerInput {
public:
    static constexpr int kMouse = -1;
    static constexpr int kMaxFingers = 10;

    // `window` is the window's size in its own units (mouse coordinates), `image` the size of
    // its image in pixels.
    std::optional<PointerEvent> Translate(const SDL_Event& event, WindowSize window,
                                          WindowSize image);

private:
    std::optional<PointerEvent> FromMouse(const SDL_Event& event, WindowSize window,
                                          WindowSize image);
    std::optional<PointerEvent> FromFinger(const SDL_Event& event, WindowSize image);
    int FingerSlot(SDL_FingerID finger, bool claim);

    bool _mouseHeld = false;
    std::array<std::optional<SDL_FingerID>, kMaxFingers> _fingers{};
};

}  // namespace Vitrok::App
