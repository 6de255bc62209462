/*
 * Turns a pointer to member into a field description that can find and copy that member in any
 * instance. A type's Describe function calls Field, which stores a TypedField in the type's
 * description and returns a builder for its options. The same template serves components and plain
 * structures, with the component paths compiled only for the former.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/reflection/TypeAccess.h"
#include "engine/reflection/TypeDescription.h"
#include "engine/reflection/ValueTypes.h"

namespace Engine {

// A field of class C holding a V.
template <class C, class V>
class TypedField final : public FieldDescription {
public:
    TypedField(std::string name, V C::*member)
        : FieldDescription(std::move(name), ValueTypeOf<V>()), _member(member) {}

    void* Address(Component& owner) const override {
        // The cast compiles only for classes derived from Component, so structures get the
        // throwing branch instead.
        if constexpr (std::is_base_of_v<Component, C>) {
            return &(static_cast<C&>(owner).*_member);
        } else {
            throw EngineError("field " + Name() + " does not belong to a component");
        }
    }

    // The pointer must have been made from a C*, since a cast from void* cannot adjust for a base
    // or derived class.
    void* Address(void* instance) const override { return &(static_cast<C*>(instance)->*_member); }

    void Copy(const Component& from, Component& to, const CopyContext& context) const override {
        // Does nothing for a structure's field: the component field that holds the structure
        // copies it through CopyValue.
        if constexpr (std::is_base_of_v<Component, C>) {
            CopyValue(static_cast<const C&>(from).*_member, static_cast<C&>(to).*_member, context);
        }
    }

private:
    V C::*_member;
};

template <class T>
template <class V>
FieldBuilder<T> TypeBuilder<T>::Field(std::string_view name, V T::*member) {
    auto field = std::make_unique<TypedField<T, V>>(std::string(name), member);
    FieldDescription& added = *field;
    // The description owns the field by pointer, so the builder's reference stays valid when the
    // vector grows.
    _description._fields.push_back(std::move(field));
    return FieldBuilder<T>(added);
}

}  // namespace Engine
