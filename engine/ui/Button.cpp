/*
 * Turns pointer events into clicks and runs the operations bound to the button. PointerDown stores
 * the id of the pointer holding the button, and only an up from that id can lead to Click;
 * disabling the button or making it not interactable clears the id. Operations run through the
 * world's Guard, which keeps an error thrown by one from stopping the loop.
 */
#include "engine/ui/Button.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiLayout.h"

namespace Engine {

void Button::Binding::Invoke() const {
    Component* target = _target.Get();
    if (!target || !_call) {
        throw EngineError(_call ? "its component has been destroyed" : "it is bound to nothing");
    }
    _call(*target);
}

void Button::Binding::CopyFrom(const Binding& from, const CopyContext& context) {
    Component* original = from._target.Get();
    Object* mapped = original ? context.Map(original) : nullptr;
    _target = Ref<Component>(dynamic_cast<Component*>(mapped));
    // The function is kept even when the target becomes null, so invoking such a copy reports a
    // destroyed component rather than an unbound operation.
    _call = from._call;
}

void Button::Describe(TypeBuilder<Button>& type) {
    type.Field("operations", &Button::_operations).Public();
    type.Field("interactable", &Button::_interactable).Public();
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    if (!interactable) {
        _pressedBy.reset();
    }
}

void Button::Click() {
    // An operation may rebind the button or hide it; the click runs what was bound when it came.
    const std::vector<Binding> operations = _operations;
    World& world = GetWorld();
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const Binding& operation = operations[i];
        if (Component* target = operation.Target().Get()) {
            if (target->GetGameObject().IsBeingDestroyed()) {
                continue;
            }
            world.Guard(target, "bound operation", [&operation] { operation.Invoke(); });
        } else {
            // With no component left to name, the button and the operation's position, counted
            // from 1, identify the error that Invoke throws.
            world.Guard(this, "bound operation " + std::to_string(i + 1),
                        [&operation] { operation.Invoke(); });
        }
    }
}

void Button::PointerDown(const PointerEvent& event) {
    if (!_interactable || _pressedBy) {
        return;
    }
    _pressedBy = event.pointerId;
}

void Button::PointerUp(const PointerEvent& event) {
    if (_pressedBy != event.pointerId) {
        return;
    }
    // Let go before the click, so the operations already see the button as not pressed.
    _pressedBy.reset();
    const auto placement = ResolvePlacement(GetGameObject());
    if (_interactable && placement && placement->Contains(event.position)) {
        Click();
    }
}

void Button::OnDisable() {
    _pressedBy.reset();
}

}  // namespace Engine
