/*
 * Collects pointer and back events in a queue, then delivers them in order when Dispatch runs. A
 * down finds the topmost catching element, climbs to a receiver and records that receiver's object
 * under the pointer id; moves and the up start from the recorded object instead of testing the
 * screen again. Back events ignore pointers and ask the receivers on the walked elements in turn.
 * Handlers are called through the world's Guard.
 */
#include "engine/ui/UiSystem.h"

#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

namespace Engine {

namespace {

// Only an Image or Text that asks for it makes an object catch the pointer; an object with neither
// lets the press through to what lies behind it.
bool CatchesPointer(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (const auto* image = dynamic_cast<const Image*>(component.get());
            image && image->CatchesPointer()) {
            return true;
        }
        if (const auto* text = dynamic_cast<const Text*>(component.get());
            text && text->CatchesPointer()) {
            return true;
        }
    }
    return false;
}

// The nearest component of kind R on `object` or above it.
template <class R>
std::pair<Component*, R*> NearestReceiver(GameObject& object) {
    // The search begins at the object itself, and on one object the first matching component wins.
    // Both pointers are returned because Guard needs the component while the call needs the
    // receiver interface.
    for (Transform* at = &object.GetTransform(); at; at = at->Parent()) {
        for (const auto& component : at->GetGameObject().Components()) {
            if (auto* receiver = dynamic_cast<R*>(component.get())) {
                return {component.get(), receiver};
            }
        }
    }
    return {nullptr, nullptr};
}

}  // namespace

void UiSystem::SetScreenSize(int width, int height) {
    // One bad side refuses both: 1080 x 0 leaves the previous width and height in place.
    if (width <= 0 || height <= 0) {
        _world.GetLog().Error("the interface cannot use a screen of " + std::to_string(width) +
                              " x " + std::to_string(height) +
                              " pixels: both sides must be positive");
        return;
    }
    _width = width;
    _height = height;
}

void UiSystem::QueuePointerDown(int pointerId, const Vector2& screenPoint) {
    _queue.push_back({Phase::Down, pointerId, screenPoint});
}

void UiSystem::QueuePointerMove(int pointerId, const Vector2& screenPoint) {
    _queue.push_back({Phase::Move, pointerId, screenPoint});
}

void UiSystem::QueuePointerUp(int pointerId, const Vector2& screenPoint) {
    _queue.push_back({Phase::Up, pointerId, screenPoint});
}

void UiSystem::QueueBack() {
    // The id and position are only fillers; Back reads neither.
    _queue.push_back({Phase::Back, 0, Vector2(0.0f)});
}

void UiSystem::Dispatch() {
    // The queue is emptied before the first handler runs. A handler that queues an event then
    // appends to the new queue, not to the vector being looped over, which could reallocate and
    // break the iteration.
    const std::vector<QueuedEvent> events = std::exchange(_queue, {});
    for (const QueuedEvent& event : events) {
        Deliver(event);
    }
}

Ref<GameObject> UiSystem::ElementAt(const Vector2& screenPoint) const {
    const GameObject* topmost = nullptr;
    // Back to front: the last element containing the point is the one drawn over the others.
    WalkElements(_world, [&](const UiVisit& visit) {
        if (CatchesPointer(visit.object) && visit.placement.Contains(screenPoint)) {
            topmost = &visit.object;
        }
    });
    return Ref<GameObject>(const_cast<GameObject*>(topmost));
}

Ref<GameObject> UiSystem::PointerTarget(int pointerId) const {
    const auto found = _pointers.find(pointerId);
    // An empty handle can mean an unknown pointer or a press that no receiver took; IsPointerDown
    // tells the two apart.
    return found != _pointers.end() ? found->second.target : Ref<GameObject>();
}

void UiSystem::Deliver(const QueuedEvent& event) {
    switch (event.phase) {
        case Phase::Down:
            PointerDown(event);
            break;
        case Phase::Move:
            PointerMove(event);
            break;
        case Phase::Up:
            PointerUp(event);
            break;
        case Phase::Back:
            Back();
            break;
    }
}

void UiSystem::Back() {
    // Back to front, as drawn; the topmost is asked first.
    std::vector<Ref<Component>> receivers;
    // Receivers are gathered as handles first and called after the walk, so a handler that changes
    // the scene does not disturb the traversal.
    WalkElements(_world, [&](const UiVisit& visit) {
        for (const auto& component : visit.object.Components()) {
            if (dynamic_cast<BackReceiver*>(component.get())) {
                receivers.emplace_back(component.get());
            }
        }
    });
    // Reversing the list also means that, on one object, later components are asked before earlier
    // ones.
    for (auto at = receivers.rbegin(); at != receivers.rend(); ++at) {
        Component* component = at->Get();
        // An earlier receiver may have hidden or destroyed this one.
        if (!component || !component->IsActiveAndEnabled()) {
            continue;
        }
        auto* receiver = dynamic_cast<BackReceiver*>(component);
        bool taken = false;
        // The flag starts as false, so the next receiver is asked unless this one returned true.
        _world.Guard(component, "Back", [receiver, &taken] { taken = receiver->Back(); });
        if (taken) {
            return;
        }
    }
}

void UiSystem::PointerDown(const QueuedEvent& event) {
    if (_pointers.contains(event.pointerId)) {
        return;
    }
    // The entry is made before the hit test, so a press on empty space is tracked too, with no
    // target. Its moves then reach nobody, and a second down with the same id is ignored until the
    // up.
    TrackedPointer& pointer = _pointers[event.pointerId];
    pointer.pressPosition = event.position;
    const Ref<GameObject> hit = ElementAt(event.position);
    if (!hit) {
        return;
    }
    const auto [component, receiver] = NearestReceiver<PointerDownReceiver>(*hit);
    if (!receiver || component->GetGameObject().IsBeingDestroyed()) {
        return;
    }
    // The target is the receiver's object, not the element that was hit: a press on a label inside
    // a button that holds the receiver records the button. It is set before the call, so the
    // handler can already look it up.
    pointer.target = Ref<GameObject>(&component->GetGameObject());
    const PointerEvent delivered{event.pointerId, event.position, event.position};
    // A copy: clang cannot capture a structured binding.
    auto* const handler = receiver;
    _world.Guard(component, "PointerDown",
                 [handler, &delivered] { handler->PointerDown(delivered); });
}

void UiSystem::PointerMove(const QueuedEvent& event) {
    const auto found = _pointers.find(event.pointerId);
    if (found == _pointers.end()) {
        return;
    }
    GameObject* target = found->second.target.Get();
    // A lost or inactive target only skips this move. The entry stays until the up, so moves
    // resume if the object becomes active again.
    if (!target || !target->ActiveInHierarchy() || target->IsBeingDestroyed()) {
        return;
    }
    const auto [component, receiver] = NearestReceiver<PointerDragReceiver>(*target);
    if (!receiver) {
        return;
    }
    // The press position travels with each move, so a handler can measure the whole drag: from
    // (100, 200) to (130, 180) is (30, -20).
    const PointerEvent delivered{event.pointerId, event.position, found->second.pressPosition};
    // A copy: clang cannot capture a structured binding.
    auto* const handler = receiver;
    _world.Guard(component, "PointerDrag",
                 [handler, &delivered] { handler->PointerDrag(delivered); });
}

void UiSystem::PointerUp(const QueuedEvent& event) {
    const auto found = _pointers.find(event.pointerId);
    if (found == _pointers.end()) {
        return;
    }
    // The entry is moved out and erased before the target is checked or a handler runs. The id is
    // therefore free again even when the target is gone, and the handler sees this pointer as no
    // longer down.
    const TrackedPointer pointer = std::move(found->second);
    _pointers.erase(found);
    GameObject* target = pointer.target.Get();
    if (!target || !target->ActiveInHierarchy() || target->IsBeingDestroyed()) {
        return;
    }
    const auto [component, receiver] = NearestReceiver<PointerUpReceiver>(*target);
    if (!receiver) {
        return;
    }
    const PointerEvent delivered{event.pointerId, event.position, pointer.pressPosition};
    // A copy: clang cannot capture a structured binding.
    auto* const handler = receiver;
    _world.Guard(component, "PointerUp", [handler, &delivered] { handler->PointerUp(delivered); });
}

}  // namespace Engine
