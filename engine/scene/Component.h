#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/reflection/TypeAccess.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace Engine {

class Collider;
class Component;
class GameObject;
class Gui;
class Sequence;
class Transform;
class World;
struct Collision;

namespace detail {
struct ScheduledCall;
struct SequenceState;

// The component as a T, or null. Searches take one of these, so that they are written once, out
// of line, and a header that searches needs no scene object's definition.
using ComponentCast = void* (*)(Component&);
template <class T>
void* CastTo(Component& component);

// Handles to what a search found, each a T.
template <class T>
std::vector<Ref<T>> RefsTo(const std::vector<void*>& found) {
    std::vector<Ref<T>> refs;
    refs.reserve(found.size());
    for (void* match : found) {
        refs.emplace_back(static_cast<T*>(match));
    }
    return refs;
}
}  // namespace detail

// Base of every component. The hooks are optional; the engine calls them only while the
// component's scene object is active in the hierarchy of the loaded scene (never on stored
// templates). Derived classes open with ENGINE_COMPONENT and override hooks as protected.
class Component : public Object {
public:
    ~Component() override;

    virtual const TypeDescription& Description() const = 0;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    World& GetWorld() const;
    const std::string& Name() const;
    // Its activation hook has run and its deactivation hook has not: hooks reach it.
    bool IsActiveAndEnabled() const { return _enabled; }

    // The first component of type T on this scene object, or an empty handle.
    template <class T>
    Ref<T> GetComponent() const {
        return Ref<T>(static_cast<T*>(FindComponent(&detail::CastTo<T>)));
    }
    // Searches this scene object and its descendants in hierarchy order. Without
    // `includeInactive`, inactive objects and everything under them are passed over.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        return Ref<T>(
            static_cast<T*>(FindComponentInChildren(&detail::CastTo<T>, includeInactive)));
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        return detail::RefsTo<T>(FindComponentsInChildren(&detail::CastTo<T>, includeInactive));
    }

    // Delayed calls on game time, kept under a name; cancelling a name cancels all of them.
    void Invoke(std::string name, float delay, std::function<void()> action);
    void InvokeRepeating(std::string name, float first, float period, std::function<void()> action);
    template <class C>
    void Invoke(std::string name, float delay, void (C::*method)()) {
        Invoke(std::move(name), delay, Bind(method));
    }
    template <class C>
    void InvokeRepeating(std::string name, float first, float period, void (C::*method)()) {
        InvokeRepeating(std::move(name), first, period, Bind(method));
    }
    void CancelInvoke(std::string_view name);
    bool IsInvoking(std::string_view name) const;

    // Runs the sequence's first stretch now; it then waits as it asks.
    void StartCoroutine(Sequence sequence);
    void StopAllCoroutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnGUI(Gui& /*gui*/) {}
    virtual void OnDestroy() {}

private:
    friend class World;
    friend class GameObject;
    friend class Scheduler;
    friend struct TypeAccess;
    friend class PhysicsWorld;

    template <class C>
    std::function<void()> Bind(void (C::*method)()) {
        C* self = static_cast<C*>(this);
        return [self, method] { (self->*method)(); };
    }

    void* FindComponent(detail::ComponentCast cast) const;
    void* FindComponentInChildren(detail::ComponentCast cast, bool includeInactive) const;
    std::vector<void*> FindComponentsInChildren(detail::ComponentCast cast,
                                                bool includeInactive) const;

    GameObject* _gameObject = nullptr;
    bool _awoken = false;
    bool _enabled = false;  // OnEnable delivered and OnDisable not yet
    bool _started = false;
    bool _startQueued = false;
    int _updateSlot = -1;
    int _fixedSlot = -1;
    int _guiSlot = -1;
    std::vector<std::shared_ptr<detail::ScheduledCall>> _calls;
    std::vector<std::shared_ptr<detail::SequenceState>> _sequences;
};

// Searches ask the same few questions over and over (is this a Rigidbody, a Canvas?) of
// components of a few dozen types, and a dynamic_cast that fails walks the whole class tree. So,
// for a component type T, the answer dynamic_cast gave for each dynamic type is remembered, in
// a small table indexed by the type's identity; a slot taken by another type is asked again.
template <class T>
void* detail::CastTo(Component& component) {
    if constexpr (std::is_same_v<T, Component>) {
        return &component;
    } else if constexpr (std::is_base_of_v<Component, T> &&
                         requires(Component * c) { static_cast<T*>(c); }) {
        struct Answer {
            const std::type_info* type = nullptr;
            bool isT = false;
        };
        thread_local std::array<Answer, 64> answers{};
        const std::type_info& type = typeid(component);
        Answer& answer = answers[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % answers.size()];
        if (answer.type != &type) {
            answer = {&type, dynamic_cast<T*>(&component) != nullptr};
        }
        return answer.isT ? static_cast<T*>(&component) : nullptr;
    } else {
        return dynamic_cast<T*>(&component);
    }
}

}  // namespace Engine
