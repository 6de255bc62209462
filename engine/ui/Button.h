#pragma once

#include <optional>
#include <type_traits>
#include <vector>

#include "engine/Error.h"
#include "engine/reflection/TypeDescription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

namespace detail {

template <class Method>
struct BindableMethod : std::false_type {};
template <class R, class C>
struct BindableMethod<R (C::*)()> : std::true_type {
    using Class = C;
};
template <class R, class C>
struct BindableMethod<R (C::*)() noexcept> : std::true_type {
    using Class = C;
};
template <class R, class C>
struct BindableMethod<R (C::*)() const> : std::true_type {
    using Class = C;
};
template <class R, class C>
struct BindableMethod<R (C::*)() const noexcept> : std::true_type {
    using Class = C;
};

}  // namespace detail

// A pressable element: a click (a pointer down on the button and the same pointer's up inside
// its rectangle) runs its bound operations in order. Each runs on its own: an error in one is
// logged with its component and the next still runs. A button that is not interactable takes
// no presses but still keeps the pointer from what lies below it.
class Button : public Component, public PointerDownReceiver, public PointerUpReceiver {
    ENGINE_COMPONENT("Button", Button, Component)

public:
    // One bound operation: a component and one of its member functions without arguments.
    // Template copies point it at the copy's counterpart of the component when that lies inside
    // the copied tree.
    class Binding {
    public:
        Binding() = default;

        template <auto Method, class C>
        static Binding To(C& component) {
            using Traits = detail::BindableMethod<decltype(Method)>;
            static_assert(Traits::value, "bind a member function that takes no arguments");
            using Owner = typename Traits::Class;
            static_assert(std::is_base_of_v<Owner, C> && std::is_base_of_v<Component, C>,
                          "bind a member function of the component itself");
            Binding binding;
            binding._target = Ref<Component>(static_cast<Component*>(&component));
            binding._call = [](Component& target) {
                // Copies keep the dynamic type, so this only fails for a foreign target.
                auto* owner = dynamic_cast<Owner*>(&target);
                if (!owner) {
                    throw EngineError("the bound component is not a " + TypeNameOf<Owner>());
                }
                (owner->*Method)();
            };
            return binding;
        }

        const Ref<Component>& Target() const { return _target; }
        // Runs the operation; an engine error when its component has been destroyed.
        void Invoke() const;
        // The engine's template copy calls this in place of a plain copy.
        void CopyFrom(const Binding& from, const CopyContext& context);

    private:
        Ref<Component> _target;
        void (*_call)(Component&) = nullptr;
    };

    // Adds an operation after those already bound: button.Bind<&Shop::TryBuy>(shop).
    template <auto Method, class C>
    void Bind(C& component) {
        _operations.push_back(Binding::To<Method>(component));
    }
    void ClearBindings() { _operations.clear(); }
    const std::vector<Binding>& Bindings() const { return _operations; }

    bool Interactable() const { return _interactable; }
    // Making the button not interactable also lets go of a press in progress, without a click.
    void SetInteractable(bool interactable);

    // Held down by a pointer that went down on it and has not lifted yet.
    bool IsPressed() const { return _pressedBy.has_value(); }

    // Runs the bound operations in order, as a click does.
    void Click();

    void PointerDown(const PointerEvent& event) override;
    void PointerUp(const PointerEvent& event) override;

protected:
    void OnDisable() override;

private:
    static void Describe(TypeBuilder<Button>& type);

    std::vector<Binding> _operations;
    bool _interactable = true;
    std::optional<int> _pressedBy;  // runtime: the pointer holding the button
};

}  // namespace Engine
