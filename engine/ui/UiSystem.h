#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Component;
class GameObject;
class World;

// The interface's input: pointer events and "back"s queued by the platform (or a test) and
// dispatched to the interface elements in step 3 of the frame step, in the order they were
// queued.
//
// A pointer down goes to the topmost element under it that catches the pointer (canvases by
// sort order, then later siblings and children over earlier ones), and from there to the
// nearest PointerDownReceiver on that object or an ancestor. The object of that receiver keeps
// the pointer: its moves and its up go to the nearest drag and up receivers from that object
// upwards, wherever the pointer is then, for as long as the object stays active. Each pointer
// id is followed on its own.
class UiSystem {
public:
    explicit UiSystem(World& world) : _world(world) {}
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The screen in pixels, set by the platform or a test; 1080 x 1920 until then. A size that
    // is not positive in both directions is refused with an error in the log.
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    Vector2 ScreenSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    // Queue pointer events at screen pixels (top-left origin); Dispatch delivers them. A down of
    // a pointer that is already down, and a move or up of a pointer that is not, are ignored.
    void QueuePointerDown(int pointerId, const Vector2& screenPoint);
    void QueuePointerMove(int pointerId, const Vector2& screenPoint);
    void QueuePointerUp(int pointerId, const Vector2& screenPoint);
    // Queues one "back", delivered in turn with the pointer events.
    void QueueBack();
    std::size_t QueuedEventCount() const { return _queue.size(); }

    // Step 3 of the frame step: delivers the events queued before it began; events queued by
    // the handlers wait for the next frame.
    void Dispatch();

    // The topmost element under a screen point that catches the pointer, or an empty handle.
    Ref<GameObject> ElementAt(const Vector2& screenPoint) const;
    // Whether the pointer is down, and the object that took its down (empty when none did).
    bool IsPointerDown(int pointerId) const { return _pointers.contains(pointerId); }
    Ref<GameObject> PointerTarget(int pointerId) const;

private:
    enum class Phase { Down, Move, Up, Back };

    struct QueuedEvent {
        Phase phase;
        int pointerId;
        Vector2 position;
    };

    struct TrackedPointer {
        Ref<GameObject> target;
        Vector2 pressPosition{0.0f};
    };

    void Deliver(const QueuedEvent& event);
    void PointerDown(const QueuedEvent& event);
    void PointerMove(const QueuedEvent& event);
    void PointerUp(const QueuedEvent& event);
    void Back();

    World& _world;
    int _width = 1080;
    int _height = 1920;
    std::vector<QueuedEvent> _queue;
    std::map<int, TrackedPointer> _pointers;
};

}  // namespace Engine
