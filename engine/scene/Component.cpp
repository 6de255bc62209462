/*
 * Forwards a component's lookups to its scene object and its timed work to the world's scheduler.
 * Both routes go through _gameObject, which is null until the component is attached, so a derived
 * constructor must not use them. On destruction, the component cancels the calls and sequences it
 * still lists.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Scheduler.h"
#include "engine/time/Sequence.h"

namespace Engine {

Component::~Component() {
    for (const auto& call : _calls) {
        // The records are shared, so other holders learn from the flag that the call must not run.
        call->cancelled = true;
    }
    for (const auto& sequence : _sequences) {
        sequence->cancelled = true;
        // A coroutine may be destroyed only while suspended, so one that is running, such as a
        // sequence that brings about its own component's end, is just flagged. Clearing the handle
        // keeps another holder of the state from destroying the frame twice.
        if (sequence->handle && !sequence->running) {
            sequence->handle.destroy();
            sequence->handle = {};
        }
    }
}

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

World& Component::GetWorld() const {
    return _gameObject->GetWorld();
}

const std::string& Component::Name() const {
    return _gameObject->Name();
}

// The result is a T* stored as void*, so it may be cast back only to the T that the cast was made
// for.
void* Component::FindComponent(detail::ComponentCast cast) const {
    return _gameObject->FindComponent(cast);
}

void* Component::FindComponentInChildren(detail::ComponentCast cast, bool includeInactive) const {
    return _gameObject->FindComponentInChildren(cast, includeInactive);
}

std::vector<void*> Component::FindComponentsInChildren(detail::ComponentCast cast,
                                                       bool includeInactive) const {
    return _gameObject->FindComponentsInChildren(cast, includeInactive);
}

// The action runs later, so whatever it captures by reference must still exist then.
void Component::Invoke(std::string name, float delay, std::function<void()> action) {
    GetWorld().GetScheduler().Invoke(*this, std::move(name), delay, std::move(action));
}

void Component::InvokeRepeating(std::string name, float first, float period,
                                std::function<void()> action) {
    GetWorld().GetScheduler().InvokeRepeating(*this, std::move(name), first, period,
                                              std::move(action));
}

void Component::CancelInvoke(std::string_view name) {
    GetWorld().GetScheduler().CancelInvoke(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    return GetWorld().GetScheduler().IsInvoking(*this, name);
}

void Component::StartCoroutine(Sequence sequence) {
    GetWorld().GetScheduler().StartSequence(*this, std::move(sequence));
}

void Component::StopAllCoroutines() {
    GetWorld().GetScheduler().StopSequences(*this);
}

}  // namespace Engine
