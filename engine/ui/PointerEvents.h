#pragma once

#include "engine/math/Math.h"

namespace Engine {

// One pointer event as the interface delivers it. Positions are screen pixels from the top-left
// corner, y pointing down, as the platform reports touches.
struct PointerEvent {
    int pointerId = 0;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};  // where this pointer went down
};

// Components that take pointer downs. The topmost element under a new pointer that catches the
// pointer offers it to the nearest receiver on its own object or an ancestor.
class PointerDownReceiver {
public:
    virtual ~PointerDownReceiver() = default;
    virtual void PointerDown(const PointerEvent& event) = 0;
};

// Components that follow a pointer while it moves: they hear the moves of a pointer whose down
// was taken by their object or a descendant, wherever the pointer is.
class PointerDragReceiver {
public:
    virtual ~PointerDragReceiver() = default;
    virtual void PointerDrag(const PointerEvent& event) = 0;
};

// Components that hear a pointer lift, under the same rule as drags.
class PointerUpReceiver {
public:
    virtual ~PointerUpReceiver() = default;
    virtual void PointerUp(const PointerEvent& event) = 0;
};

// Components that take the platform's "back" (Escape on a keyboard, a phone's back button).
// It is offered to the receivers on the shown interface from the topmost down, in the order
// the pointer would meet them, until one takes it.
class BackReceiver {
public:
    virtual ~BackReceiver() = default;
    // Whether this receiver took the back; those beneath it are not asked then.
    virtual bool Back() = 0;
};

}  // namespace Engine
