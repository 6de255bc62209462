#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/reflection/TypeDescription.h"
#include "engine/reflection/ValueTypes.h"
#include "engine/scene/Component.h"

namespace Engine {

// Scene and template data is written through the field descriptions, as a scene file would be:
// by field name, with the field's own type. A wrong name or type is an engine error.

const FieldDescription& FindField(const Component& component, std::string_view name);

template <class V>
V& FieldOf(Component& component, std::string_view name) {
    const FieldDescription& field = FindField(component, name);
    if (&field.Type() != &ValueTypeOf<V>()) {
        throw EngineError("field " + std::string(name) + " of " + component.Description().FullName() +
                          " holds " + field.Type().name + ", not " + ValueTypeOf<V>().name);
    }
    return *static_cast<V*>(field.Address(component));
}

template <class V>
void SetField(Component& component, std::string_view name, V value) {
    FieldOf<V>(component, name) = std::move(value);
}

// Points a reference field at `target` (nullptr empties it).
void SetRef(Component& component, std::string_view name, Object* target);
inline void SetRef(Component& component, std::string_view name, Object& target) {
    SetRef(component, name, &target);
}
// Fills a list of references, in order.
void SetRefs(Component& component, std::string_view name, std::initializer_list<Object*> targets);
void SetRefs(Component& component, std::string_view name, const std::vector<Object*>& targets);

}  // namespace Engine
