/*
 * Owns a scene object's components, searches them by type and passes changes of activity on to the
 * World, which runs the hooks. The searches take a cast function that returns null for a mismatch;
 * the subtree versions apply the single-object ones to each object that VisitTree reaches.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string name, bool isTemplate)
    : _world(&world), _name(std::move(name)), _transform(*this), _isTemplate(isTemplate) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) {
        return;
    }
    // Set before the refresh, which is given only the object and has to find the new value there.
    _activeSelf = active;
    _world->RefreshSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer; it stays valid even if a hook attaches more
    // components and the vector grows.
    Component& attached = *component;
    attached._gameObject = this;
    _components.push_back(std::move(component));
    // The back pointer and the list entry are in place by now, so the hooks can already reach the
    // scene object and find this component. When the object is inactive, being destroyed or has
    // its hooks held, nothing is enabled here.
    if (_activeInHierarchy && !_destroying && !_world->HoldsHooks(*this)) {
        _world->EnableComponent(attached);
    }
}

// A component or transform shares the fate of its scene object, and other kinds of object answer
// false. A component must already be attached, since its scene object is dereferenced.
bool IsBeingDestroyed(const Object& object) {
    if (const auto* gameObject = dynamic_cast<const GameObject*>(&object)) {
        return gameObject->IsBeingDestroyed();
    }
    if (const auto* component = dynamic_cast<const Component*>(&object)) {
        return component->GetGameObject().IsBeingDestroyed();
    }
    if (const auto* transform = dynamic_cast<const Transform*>(&object)) {
        return transform->GetGameObject().IsBeingDestroyed();
    }
    return false;
}

// Components are tried in the order they were attached, so the earliest match wins.
void* GameObject::FindComponent(detail::ComponentCast cast) const {
    for (const auto& component : _components) {
        if (void* match = cast(*component)) {
            return match;
        }
    }
    return nullptr;
}

std::vector<void*> GameObject::FindComponents(detail::ComponentCast cast) const {
    std::vector<void*> found;
    for (const auto& component : _components) {
        if (void* match = cast(*component)) {
            found.push_back(match);
        }
    }
    return found;
}

void* GameObject::FindComponentInChildren(detail::ComponentCast cast, bool includeInactive) const {
    void* found = nullptr;
    VisitTree(includeInactive, [&found, cast](const GameObject& object) {
        found = object.FindComponent(cast);
        // Returning false ends the visit at the first match; otherwise a later object without one
        // would reset the result to null.
        return found == nullptr;
    });
    return found;
}

std::vector<void*> GameObject::FindComponentsInChildren(detail::ComponentCast cast,
                                                        bool includeInactive) const {
    std::vector<void*> found;
    VisitTree(includeInactive, [&found, cast](const GameObject& object) {
        for (void* match : object.FindComponents(cast)) {
            found.push_back(match);
        }
        // The visit goes on after a match, so results are grouped by object, each group in
        // attachment order.
        return true;
    });
    return found;
}

}  // namespace Engine
