#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace detail {
// Writes the message of a singleton that has no instance.
void ReportMissingInstance(Engine::World& world);
}  // namespace detail

// The base of a component that exists once per scene and is found on first use: nothing
// registers it; the first read of Instance searches the scene's active objects.
template <class T>
class Singleton : public Engine::Component {
    ENGINE_COMPONENT("Singleton", Singleton<T>, Engine::Component)

public:
    // The scene's instance, searched for when none is stored or the stored one has been
    // destroyed. With none in the scene it logs "NULL" and is empty; using it is then an engine
    // error, as any empty reference is.
    static Engine::Ref<T> Instance() {
        if (!_instance) {
            Init();
        }
        return _instance;
    }

protected:
    Singleton() = default;

private:
    static void Init() {
        Engine::World& world = Engine::World::Active();
        _instance = world.FindObjectOfType<T>();
        if (!_instance) {
            detail::ReportMissingInstance(world);
        }
    }

    static inline Engine::Ref<T> _instance;
};
