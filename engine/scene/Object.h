#pragma once

#include <cstdint>

namespace Engine {

class Object;

namespace detail {

// Shared between an object and every Ref to it. The object clears `object` when it dies; the
// block itself lives until the last holder lets go, so a Ref to a dead object is safe to test.
// Everything runs on the main thread, so the count needs no atomics.
struct LifeBlock {
    Object* object;
    std::uint32_t holders;
};

inline void Hold(LifeBlock* block) {
    if (block) {
        ++block->holders;
    }
}

inline void Release(LifeBlock* block) {
    if (block && --block->holders == 0) {
        delete block;
    }
}

}  // namespace detail

// Base of everything a Ref can point to: scene objects, transforms and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

private:
    template <class>
    friend class Ref;

    // Made with the first handle to the object: most objects of a copied model never get one,
    // and a block each was most of what making and destroying them cost.
    detail::LifeBlock* Life() const {
        if (!_life) {
            _life = new detail::LifeBlock{const_cast<Object*>(this), 1};
        }
        return _life;
    }

    mutable detail::LifeBlock* _life = nullptr;
};

// Whether the object is, or belongs to, a scene object that Destroy has been called on and that
// is still there until the end of the frame step. False for anything else.
bool IsBeingDestroyed(const Object& object);

}  // namespace Engine
