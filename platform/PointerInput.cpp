/*
 * Filters raw mouse and finger input into matched down, drag and up events, and passes such events
 * on to the interface's queue. A mouse event comes out only when the button changes or is held;
 * finger identifiers are mapped to slots, which serve as pointer numbers.
 */
#include "platform/PointerInput.h"

#include "engine/math/Math.h"
#include "engine/ui/UiSystem.h"

namespace Vitrok::Platform {

std::optional<PointerEvent> PointerInput::MouseButton(bool down, float x, float y) {
    if (down == _mouseHeld) {
        return std::nullopt;  // a release without a press (it began outside the window)
    }
    _mouseHeld = down;
    return PointerEvent{down ? PointerPhase::Down : PointerPhase::Up, kMouse, x, y};
}

std::optional<PointerEvent> PointerInput::MouseMove(float x, float y) {
    if (!_mouseHeld) {
        return std::nullopt;
    }
    return PointerEvent{PointerPhase::Drag, kMouse, x, y};
}

std::optional<PointerEvent> PointerInput::Finger(std::int64_t finger, PointerPhase phase, float x,
                                                 float y) {
    const int slot = FingerSlot(finger, phase == PointerPhase::Down);
    if (slot < 0) {
        return std::nullopt;  // more fingers than we follow, or one we never saw touch
    }
    // The slot number was read before, so the up event still carries it while the slot becomes
    // free for the next touch.
    if (phase == PointerPhase::Up) {
        _fingers[slot].reset();
    }
    return PointerEvent{phase, slot, x, y};
}

int PointerInput::FingerSlot(std::int64_t finger, bool claim) {
    for (int slot = 0; slot < kMaxFingers; ++slot) {
        // An empty slot equals no identifier, not even 0.
        if (_fingers[slot] == finger) {
            return claim ? -1 : slot;  // a second touch-down of a finger already down
        }
    }
    if (!claim) {
        return -1;
    }
    // The lowest free slot is taken: with fingers in 0 and 1, lifting the one in 0 gives the next
    // touch number 0 again.
    for (int slot = 0; slot < kMaxFingers; ++slot) {
        if (!_fingers[slot]) {
            _fingers[slot] = finger;
            return slot;
        }
    }
    return -1;
}

void Deliver(const PointerEvent& pointer, Engine::UiSystem& ui) {
    const Engine::Vector2 at(pointer.x, pointer.y);
    switch (pointer.phase) {
        case PointerPhase::Down:
            ui.QueuePointerDown(pointer.pointer, at);
            break;
        case PointerPhase::Drag:
            ui.QueuePointerMove(pointer.pointer, at);
            break;
        case PointerPhase::Up:
            ui.QueuePointerUp(pointer.pointer, at);
            break;
    }
}

}  // namespace Vitrok::Platform
