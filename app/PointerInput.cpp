/*
 * Sorts SDL events by type into a mouse path and a finger path, both giving positions in image
 * pixels. State carries over between calls: whether the left button is held, and which finger owns
 * each slot. Events must therefore be passed in the order they happened.
 */
#include "app/PointerInput.h"

namespace Vitrok::App {

std::optional<PointerEvent> PointerInput::Translate(const SDL_Event& event, WindowSize window,
                                                    WindowSize image) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            return FromMouse(event, window, image);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return FromFinger(event, image);
        default:
            return std::nullopt;
    }
}

std::optional<PointerEvent> PointerInput::FromMouse(const SDL_Event& event, WindowSize window,
                                                    WindowSize image) {
    // Mouse positions come in window units: with a window 800 wide and an image 1600 wide, x = 100
    // becomes 200. A zero window size leaves the scale at 1, avoiding a division by zero.
    const float scaleX = window.width > 0 ? float(image.width) / float(window.width) : 1.0f;
    const float scaleY = window.height > 0 ? float(image.height) / float(window.height) : 1.0f;
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseHeld) {
            return std::nullopt;
        }
        return PointerEvent{PointerPhase::Drag, kMouse, event.motion.x * scaleX,
                            event.motion.y * scaleY};
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) {
        return std::nullopt;
    }
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Equal too for a second press while held, so Down and Up alternate.
    if (down == _mouseHeld) {
        return std::nullopt;  // a release without a press (it began outside the window)
    }
    _mouseHeld = down;
    return PointerEvent{down ? PointerPhase::Down : PointerPhase::Up, kMouse, button.x * scaleX,
                        button.y * scaleY};
}

std::optional<PointerEvent> PointerInput::FromFinger(const SDL_Event& event, WindowSize image) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const bool down = event.type == SDL_FINGERDOWN;
    const int slot = FingerSlot(finger.fingerId, down);
    if (slot < 0) {
        return std::nullopt;  // more fingers than we follow, or one we never saw touch
    }
    PointerPhase phase = PointerPhase::Drag;
    if (down) {
        phase = PointerPhase::Down;
    } else if (event.type == SDL_FINGERUP) {
        phase = PointerPhase::Up;
        // Frees the number for the next new finger; the Up event below still carries it.
        _fingers[slot].reset();
    }
    // SDL gives finger positions as fractions of the window: 0.5 on an image 1600 wide is 800.
    return PointerEvent{phase, slot, finger.x * image.width, finger.y * image.height};
}

int PointerInput::FingerSlot(SDL_FingerID finger, bool claim) {
    for (int slot = 0; slot < kMaxFingers; ++slot) {
        if (_fingers[slot] == finger) {
            return claim ? -1 : slot;  // a second touch-down of a finger already down
        }
    }
    if (!claim) {
        return -1;
    }
    // Takes the lowest free slot: with 0 and 2 in use, a new finger gets 1.
    for (int slot = 0; slot < kMaxFingers; ++slot) {
        if (!_fingers[slot]) {
            _fingers[slot] = finger;
            return slot;
        }
    }
    return -1;
}

}  // namespace Vitrok::App
