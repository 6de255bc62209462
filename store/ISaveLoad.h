#pragma once

#include <concepts>
#include <cstddef>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "store/BinaryObject.h"

namespace Stowhold {

// A savable thing of a scene snapshot: it hands out one data object holding its state and takes
// such an object back.
class ISaveLoad {
public:
    virtual ~ISaveLoad() = default;
    // A new data object holding the component's state; its type must be registered.
    virtual std::shared_ptr<BinaryObject> GetSaveData() = 0;
    // Puts the state of a data object back; `o` may be of any type, or null, and the component
    // decides by its type what to do.
    virtual void Load(const std::shared_ptr<BinaryObject>& o) = 0;
};

// A handle to a component that implements ISaveLoad. Like a Ref it tests false once the
// component has been destroyed, so a list of them may name objects that are gone.
class SaveLoadRef {
public:
    SaveLoadRef() = default;
    SaveLoadRef(std::nullptr_t) {}
    template <class T>
    requires std::derived_from<T, Engine::Component> && std::derived_from<T, ISaveLoad> SaveLoadRef(
        T& component)
        : _component(component), _saveLoad(&component) {}
    template <class T>
    requires std::derived_from<T, Engine::Component> && std::derived_from<T, ISaveLoad> SaveLoadRef(
        const Engine::Ref<T>& component)
        : _component(component), _saveLoad(component.Get()) {}

    // The component as a savable thing; an empty handle when it does not implement ISaveLoad.
    static SaveLoadRef Of(Engine::Component& component) {
        SaveLoadRef handle;
        if (auto* saveLoad = dynamic_cast<ISaveLoad*>(&component)) {
            handle._component = Engine::Ref<Engine::Component>(component);
            handle._saveLoad = saveLoad;
        }
        return handle;
    }

    explicit operator bool() const { return Get() != nullptr; }
    // The component, or nullptr when the handle is empty or the component was destroyed.
    ISaveLoad* Get() const { return _component ? _saveLoad : nullptr; }
    Engine::Component* GetComponent() const { return _component.Get(); }

private:
    Engine::Ref<Engine::Component> _component;
    ISaveLoad* _saveLoad = nullptr;
};

}  // namespace Stowhold
