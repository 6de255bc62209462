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

}  // namespace Engine
