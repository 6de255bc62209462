#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace Engine {

class World;

// A scene object: a name, an active flag, a layer, a transform and an ordered list of
// components. It lives in the loaded scene or, as a stored template, outside every scene.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name, bool isTemplate);
    ~GameObject() override;

    World& GetWorld() const { return *_world; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and all its parents.
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    // Showing and hiding: runs activation or deactivation hooks of the subtree as it changes.
    void SetActive(bool active);

    // A stored template (or a part of one): no hook ever runs on it and no scene search finds it.
    bool IsTemplate() const { return _isTemplate; }
    // Destroy has been called on it or an ancestor; it goes at the end of the frame step.
    bool IsBeingDestroyed() const { return _destroying; }

    // Adds a component; on a live object its creation and activation hooks run at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                return Ref<T>(match);
            }
        }
        return {};
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& component : _components) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.emplace_back(match);
            }
        }
        return found;
    }

    // Searches this object and its descendants in hierarchy order. Without `includeInactive`,
    // inactive objects and everything under them are passed over.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitTree(includeInactive, [&found](const GameObject& object) {
            found = object.GetComponent<T>();
            return !found;
        });
        return found;
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        VisitTree(includeInactive, [&found](const GameObject& object) {
            for (Ref<T>& match : object.GetComponents<T>()) {
                found.push_back(std::move(match));
            }
            return true;
        });
        return found;
    }

    // Calls `visit` on this object and its descendants in hierarchy order while it returns true.
    template <class Visit>
    bool VisitTree(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !_activeInHierarchy) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (const Transform* child : _transform.Children()) {
            if (!child->GetGameObject().VisitTree(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

private:
    friend class World;
    friend class Transform;

    void Attach(std::unique_ptr<Component> component);
    void RecomputeActiveInHierarchy();

    World* _world;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _isTemplate;
    bool _destroying = false;
    bool _survivesSceneLoad = false;
    std::size_t _storageIndex = 0;
};

template <class T>
Ref<T> Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}

template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace Engine
