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
    _activeSelf = active;
    _world->RefreshSubtree(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& attached = *component;
    attached._gameObject = this;
    _components.push_back(std::move(component));
    if (_activeInHierarchy && !_destroying && !_world->HoldsHooks(*this)) {
        _world->EnableComponent(attached);
    }
}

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

}  // namespace Engine
