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
        return Ref<T>(static_cast<T*>(FindComponent(&detail::CastTo<T>)));
    }

    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return detail::RefsTo<T>(FindComponents(&detail::CastTo<T>));
    }

    // Searches this object and its descendants in hierarchy order. Without `includeInactive`,
    // inactive objects and everything under them are passed over.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return Ref<T>(
            static_cast<T*>(FindComponentInChildren(&detail::CastTo<T>, includeInactive)));
    }

    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return detail::RefsTo<T>(FindComponentsInChildren(&detail::CastTo<T>, includeInactive));
    }

    // What the searches above find, each as `cast` gives it.
    void* FindComponent(detail::ComponentCast cast) const;
    std::vector<void*> FindComponents(detail::ComponentCast cast) const;
    void* FindComponentInChildren(detail::ComponentCast cast, bool includeInactive) const;
    std::vector<void*> FindComponentsInChildren(detail::ComponentCast cast,
                                                bool includeInactive) const;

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

}  // namespace Engine
