#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/Error.h"
#include "engine/scene/Object.h"

namespace Engine {

// A handle to an object that knows when the object died. It tests false when it is empty or
// its object has been destroyed; using it then throws an EngineError instead of crashing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _life(object ? LifeOf(object) : nullptr), _ptr(object) { detail::Hold(_life); }
    Ref(T& object) : Ref(&object) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _life(other._life), _ptr(other._ptr) {
        detail::Hold(_life);
    }

    Ref(const Ref& other) : _life(other._life), _ptr(other._ptr) { detail::Hold(_life); }
    Ref(Ref&& other) noexcept
        : _life(std::exchange(other._life, nullptr)), _ptr(std::exchange(other._ptr, nullptr)) {}
    Ref& operator=(Ref other) noexcept {
        std::swap(_life, other._life);
        std::swap(_ptr, other._ptr);
        return *this;
    }
    ~Ref() { detail::Release(_life); }

    explicit operator bool() const noexcept { return _life && _life->object; }

    // The object, or nullptr when the handle is empty or the object has been destroyed.
    T* Get() const noexcept { return *this ? _ptr : nullptr; }

    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }

    // The same object as a U, or an empty handle when it is not one.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    // Identity, alive or not: two handles are equal when they were made from the same object.
    // The object's life block tells it, never its address: an object made where a destroyed one
    // lived is another object, and the block outlives its object while a handle holds it.
    template <class U>
    bool operator==(const Ref<U>& other) const noexcept {
        return _life == other._life;
    }
    bool operator==(std::nullptr_t) const noexcept { return !*this; }

    // Whether the handle is to `object` and the object is alive.
    bool Is(const Object& object) const noexcept { return _life && _life->object == &object; }

    // Hashes the identity that == compares.
    std::size_t Hash() const noexcept { return std::hash<const void*>()(_life); }

private:
    template <class>
    friend class Ref;

    static detail::LifeBlock* LifeOf(const Object* object) { return object->Life(); }

    T& Checked() const {
        if (!*this) {
            throw EngineError("Ref<" + TypeNameOf<T>() + "> is " +
                              (_ptr ? "to a destroyed object" : "empty"));
        }
        return *_ptr;
    }

    detail::LifeBlock* _life = nullptr;
    T* _ptr = nullptr;
};

}  // namespace Engine

template <class T>
struct std::hash<Engine::Ref<T>> {
    std::size_t operator()(const Engine::Ref<T>& ref) const noexcept {
        return ref.Hash();
    }
};
