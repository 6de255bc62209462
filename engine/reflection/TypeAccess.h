#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/reflection/TypeDescription.h"

namespace Engine {

template <class C, class V>
class TypedField;

// Sets the options of a field just described.
template <class T>
class FieldBuilder {
public:
    explicit FieldBuilder(FieldDescription& field) : _field(field) {}

    // The field is public: stores that write public fields only may write it.
    FieldBuilder& Public() {
        _field._public = true;
        return *this;
    }

    // Marks the field with an attribute type, such as the store's Saveable.
    template <class Attribute>
    FieldBuilder& Mark() {
        _field._attributes.emplace_back(typeid(Attribute));
        return *this;
    }

private:
    FieldDescription& _field;
};

// Handed to a type's static Describe function, which lists its own fields in declaration order.
// The file that defines a Describe function includes "engine/reflection/TypeBuilder.h", where
// Field is defined.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeDescription& description) : _description(description) {}

    template <class V>
    FieldBuilder<T> Field(std::string_view name, V T::*member);

private:
    TypeDescription& _description;
};

// Reaches what a component type declares, whatever its access: every component befriends it
// through ENGINE_COMPONENT.
struct TypeAccess {
    template <class T>
    static void Describe(TypeDescription& description) {
        if constexpr (requires(TypeBuilder<T> & builder) { T::Describe(builder); }) {
            TypeBuilder<T> builder(description);
            T::Describe(builder);
        }
    }

    // A hook counts as implemented when the type or one of its bases between it and Component
    // declares it.
    template <class T>
    static constexpr bool HasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    template <class T>
    static constexpr bool HasFixedUpdate =
        !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    template <class T>
    static constexpr bool HasGui = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)(Gui&)>;

    template <class T>
    static TypeDescription Build() {
        TypeDescription description;
        description._fullName = std::string(T::FullTypeName);
        using Super = typename T::SuperType;
        if constexpr (!std::is_same_v<Super, Component>) {
            description._base = &TypeOf<Super>();
        }
        // A type without a public default constructor is a base only, as an abstract one is.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            description._create = []() -> std::unique_ptr<Component> {
                return std::make_unique<T>();
            };
        }
        description._hasUpdate = HasUpdate<T>;
        description._hasFixedUpdate = HasFixedUpdate<T>;
        description._hasGui = HasGui<T>;
        Describe<T>(description);
        return description;
    }

    template <class S>
    static TypeDescription BuildStruct(std::string fullName) {
        TypeDescription description;
        description._fullName = std::move(fullName);
        TypeBuilder<S> builder(description);
        S::Describe(builder);
        return description;
    }

    template <class T>
    static const TypeDescription& TypeOf() {
        static const TypeDescription description = Build<T>();
        return description;
    }
};

// The description of a component type.
template <class T>
const TypeDescription& TypeOf() {
    return TypeAccess::TypeOf<T>();
}

}  // namespace Engine

// Opens the body of every component class: it names the type as stores write it ("Vitrok.Block",
// "GlassPanel"), its base class, and gives the engine access to its description and hooks.
// Place it first in the class; the declarations after it are private until an access specifier.
#define ENGINE_COMPONENT(fullTypeName, Self, Base)                  \
public:                                                             \
    using SuperType = Base;                                         \
    static constexpr std::string_view FullTypeName = fullTypeName;  \
    const ::Engine::TypeDescription& Description() const override { \
        return ::Engine::TypeOf<Self>();                            \
    }                                                               \
                                                                    \
private:                                                            \
    friend struct ::Engine::TypeAccess;
