/*
 * Builds, at compile time, the runtime description of any C++ type a field can hold, and copies
 * such values between components. ValueTypeOf creates one description per type on first use, with
 * MakeValueType choosing the kind and filling in the functions that let untyped code handle enums,
 * lists and references. Lists and structures lead to the descriptions of their parts, so nested
 * types are described on the way. CopyValue makes a similar choice by type, but works on the typed
 * values directly.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Error.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/DateTime.h"
#include "engine/reflection/TypeAccess.h"
#include "engine/reflection/TypeDescription.h"
#include "engine/scene/Ref.h"

namespace Engine {

// The full type name of a value type, as stores write it. Specialise for a type whose name is
// not its C++ name with "::" read as ".".
std::string DottedTypeName(const std::string& cppName);

// Holds the converted name once per type, so the description builders can reuse it.
template <class T>
inline const std::string kTypeName = DottedTypeName(TypeNameOf<T>());

// These traits recognise a template by partial specialisation, whatever its arguments; they match
// the exact type, so a class derived from std::vector is not a list.
template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Holds when T::Describe can be called from here with a builder, so it must be static and
// accessible; a private one makes the type fall through to Other.
template <class T>
concept DescribedStruct = requires(TypeBuilder<T>& builder) {
    T::Describe(builder);
};

// The description of a structure type that has a static Describe function.
template <class T>
const TypeDescription& StructTypeOf() {
    // Built on the first call and kept for the whole run, so pointers to it can be stored in value
    // types.
    static const TypeDescription description = TypeAccess::BuildStruct<T>(kTypeName<T>);
    return description;
}

// Declared ahead of its definition because MakeValueType calls it for the elements of a list.
template <class T>
const ValueType& ValueTypeOf();

namespace detail {

std::string IntegerName(std::size_t size, bool isSigned);

// The order of the tests matters: bool and char are integral types too, so they must be caught
// before the general integer case. A type that matches none of the tests is still described, as
// Other, with its name and size.
template <class V>
ValueType MakeValueType() {
    ValueType type;
    type.size = sizeof(V);
    if constexpr (std::is_same_v<V, bool>) {
        type.kind = ValueKind::Bool;
        type.name = "bool";
    } else if constexpr (std::is_same_v<V, char>) {
        type.kind = ValueKind::Char;
        type.name = "char";
    } else if constexpr (std::is_integral_v<V>) {
        type.kind = ValueKind::Int;
        type.isSigned = std::is_signed_v<V>;
        // The name comes from width and sign, so different C++ types with the same width and sign
        // share one name.
        type.name = IntegerName(sizeof(V), std::is_signed_v<V>);
    } else if constexpr (std::is_floating_point_v<V>) {
        type.kind = ValueKind::Float;
        type.name = sizeof(V) == 4 ? "float32" : "float64";
    } else if constexpr (std::is_same_v<V, std::string>) {
        type.kind = ValueKind::String;
        type.name = "string";
    } else if constexpr (std::is_same_v<V, Vector2>) {
        type.kind = ValueKind::Vector2;
        type.name = "Vector2";
    } else if constexpr (std::is_same_v<V, Vector3>) {
        type.kind = ValueKind::Vector3;
        type.name = "Vector3";
    } else if constexpr (std::is_same_v<V, Quaternion>) {
        type.kind = ValueKind::Quaternion;
        type.name = "Quaternion";
    } else if constexpr (std::is_same_v<V, Color>) {
        type.kind = ValueKind::Color;
        type.name = "Color";
    } else if constexpr (std::is_same_v<V, DateTime>) {
        type.kind = ValueKind::DateTime;
        type.name = "DateTime";
    } else if constexpr (std::is_enum_v<V>) {
        type.kind = ValueKind::Enum;
        type.name = kTypeName<V>;
        type.isSigned = std::is_signed_v<std::underlying_type_t<V>>;
        // Without a capture the lambda converts to the plain function pointer that ValueType
        // stores; the caller must pass a pointer to a V.
        type.enumToInt = [](const void* value) {
            return static_cast<std::int64_t>(*static_cast<const V*>(value));
        };
        // The number is cast without checking that it names an enumerator, so callers that need a
        // listed value must test it themselves.
        type.enumFromInt = [](void* value, std::int64_t number) {
            *static_cast<V*>(value) = static_cast<V>(number);
        };
    } else if constexpr (IsVector<V>::value) {
        using Element = typename V::value_type;
        // std::vector<bool> packs its bits and hands out proxies, so listElement could not return
        // a pointer to an element.
        static_assert(!std::is_same_v<Element, bool>,
                      "std::vector<bool> has no addressable elements");
        type.kind = ValueKind::List;
        // The element's description is a static object, so keeping its address is sound; a vector
        // of int gets the name "List<int32>".
        type.element = &ValueTypeOf<Element>();
        type.name = "List<" + type.element->name + ">";
        type.listSize = [](const void* list) { return static_cast<const V*>(list)->size(); };
        // Existing elements up to the new size are kept, and added ones are value-initialised.
        type.listResize = [](void* list, std::size_t size) { static_cast<V*>(list)->resize(size); };
        type.listElement = [](void* list, std::size_t index) -> void* {
            // The index is not checked and must be below listSize; the pointer holds only until
            // the list is resized.
            return &(*static_cast<V*>(list))[index];
        };
    } else if constexpr (IsRef<V>::value) {
        using Target = std::remove_cv_t<std::remove_reference_t<decltype(*std::declval<V>())>>;
        type.kind = ValueKind::Reference;
        type.name = "Ref<" + kTypeName<Target> + ">";
        type.assignReference = [](void* reference, Object* target) {
            // The cast gives null both for a null target and for one of the wrong type. Only the
            // second is refused, so a null target empties the reference, and a refused one leaves
            // it as it was.
            auto* typed = dynamic_cast<Target*>(target);
            if (target && !typed) {
                return false;
            }
            *static_cast<V*>(reference) = V(typed);
            return true;
        };
    } else if constexpr (IsSharedPtr<V>::value) {
        // Every shared pointer counts as an asset and takes the name of the type it points to.
        type.kind = ValueKind::Asset;
        type.name = kTypeName<typename V::element_type>;
    } else if constexpr (DescribedStruct<V>) {
        type.kind = ValueKind::Struct;
        // The field list lives in the structure's own description, which also supplies the name,
        // so the two cannot differ.
        type.structType = &StructTypeOf<V>();
        type.name = type.structType->FullName();
    } else {
        type.kind = ValueKind::Other;
        type.name = kTypeName<V>;
    }
    return type;
}

}  // namespace detail

template <class T>
const ValueType& ValueTypeOf() {
    // One object per type makes the address an identity: FieldOf compares addresses to check that
    // a field holds the type asked for.
    static const ValueType type = detail::MakeValueType<T>();
    return type;
}

// Copies one field value into a template copy: references into the copied tree go to the
// copy's own objects, everything else is copied as it is.
template <class V>
void CopyValue(const V& from, V& to, const CopyContext& context) {
    // References are tested first, since plain assignment would leave the copy pointing into the
    // original tree.
    if constexpr (IsRef<V>::value) {
        using Target = std::remove_cv_t<std::remove_reference_t<decltype(*from)>>;
        // Map takes a mutable Object, so constness is cast away here; an empty reference skips Map
        // and stays empty.
        Object* original = const_cast<Object*>(static_cast<const Object*>(from.Get()));
        // The copy of an object is made by the same factory, so it has the same dynamic type.
        to = original ? V(static_cast<Target*>(context.Map(original))) : V();
    } else if constexpr (requires { to.CopyFrom(from, context); }) {
        // A value that holds references of its own says how to redirect them.
        to.CopyFrom(from, context);
    } else if constexpr (IsVector<V>::value) {
        // Gives the target the same length, dropping surplus elements, before the loop assigns by
        // index.
        to.resize(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            // Going element by element lets each reference in a list, or in a list of lists, be
            // redirected; assigning the whole vector would not do that.
            CopyValue(from[i], to[i], context);
        }
    } else {
        // For a shared pointer this copies the pointer alone, so both components use the same
        // asset.
        to = from;
    }
}

}  // namespace Engine
