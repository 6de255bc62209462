#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Engine {

class Component;
class Gui;
class Object;
class TypeDescription;
template <class>
class TypeBuilder;
template <class>
class FieldBuilder;

// What kind of value a field holds, as far as copies and stores need to know.
enum class ValueKind {
    Bool,
    Int,        // any width, signed or not
    Float,      // 32 or 64 bits
    Char,
    String,
    Vector2,
    Vector3,
    Quaternion,
    Color,
    DateTime,
    Enum,
    Struct,     // a value type with its own description
    List,       // std::vector of any element type
    Reference,  // a Ref to an object
    Asset,      // a shared asset: material, texture, sprite, mesh
    Other,
};

// A runtime description of a value type.
struct ValueType {
    ValueKind kind = ValueKind::Other;
    std::string name;       // full type name, such as "int32" or "Vitrok.SkinType"
    std::size_t size = 0;   // bytes of the value itself
    bool isSigned = false;  // Int and Enum (its underlying type)
    const ValueType* element = nullptr;             // List only
    const TypeDescription* structType = nullptr;    // Struct only

    // Enum only: the value as its underlying integer, and back.
    std::int64_t (*enumToInt)(const void* value) = nullptr;
    void (*enumFromInt)(void* value, std::int64_t number) = nullptr;

    // Reference only: points the Ref at `target`; false when the target is of another type.
    bool (*assignReference)(void* reference, Object* target) = nullptr;

    // List only.
    std::size_t (*listSize)(const void* list) = nullptr;
    void (*listResize)(void* list, std::size_t size) = nullptr;
    void* (*listElement)(void* list, std::size_t index) = nullptr;
};

// Maps objects of an original tree to their counterparts in a copy.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `original`, or `original` itself when it lies outside the copied tree.
    virtual Object* Map(Object* original) const = 0;
};

// One described field of a component or structure.
class FieldDescription {
public:
    FieldDescription(std::string name, const ValueType& type) : _name(std::move(name)), _type(&type) {}
    virtual ~FieldDescription() = default;

    const std::string& Name() const { return _name; }
    const ValueType& Type() const { return *_type; }
    bool IsPublic() const { return _public; }

    template <class Attribute>
    bool Has() const {
        for (const std::type_index& attribute : _attributes) {
            if (attribute == std::type_index(typeid(Attribute))) {
                return true;
            }
        }
        return false;
    }

    // The field inside a component of the describing type (or one derived from it).
    virtual void* Address(Component& owner) const = 0;
    // The field inside a structure of the describing type, given as a pointer to it.
    virtual void* Address(void* instance) const = 0;
    // Copies the field's value, redirecting references into the copied tree.
    virtual void Copy(const Component& from, Component& to, const CopyContext& context) const = 0;

private:
    template <class>
    friend class FieldBuilder;

    std::string _name;
    const ValueType* _type;
    bool _public = false;
    std::vector<std::type_index> _attributes;
};

// The description of a component or structure type: its full name, its base, its fields in
// declaration order, and how to make a fresh instance.
class TypeDescription {
public:
    const std::string& FullName() const { return _fullName; }
    const TypeDescription* Base() const { return _base; }
    const std::vector<std::unique_ptr<FieldDescription>>& OwnFields() const { return _fields; }

    // Every field: the type's own in declaration order, then its bases', nearest base first.
    std::vector<const FieldDescription*> AllFields() const;

    bool IsAbstract() const { return _create == nullptr; }
    std::unique_ptr<Component> Create() const;

    bool HasUpdate() const { return _hasUpdate; }
    bool HasFixedUpdate() const { return _hasFixedUpdate; }
    bool HasGui() const { return _hasGui; }

    // Copies every field of every level of the description from one instance to another.
    void CopyFields(const Component& from, Component& to, const CopyContext& context) const;

    // True for the description itself and for descriptions derived from it.
    bool IsA(const TypeDescription& other) const;

private:
    template <class>
    friend class TypeBuilder;
    friend struct TypeAccess;

    std::string _fullName;
    const TypeDescription* _base = nullptr;
    std::vector<std::unique_ptr<FieldDescription>> _fields;
    std::unique_ptr<Component> (*_create)() = nullptr;
    bool _hasUpdate = false;
    bool _hasFixedUpdate = false;
    bool _hasGui = false;
};

}  // namespace Engine
