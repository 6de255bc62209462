/*
 * Finds a component's field by name through its description and writes references into it without
 * knowing its C++ type. The field supplies the address, and its value type supplies the functions
 * that resize a list or assign a reference. A mismatch of name, kind or target type ends in an
 * EngineError.
 */
#include "engine/reflection/FieldAccess.h"

#include "engine/scene/GameObject.h"

namespace Engine {

const FieldDescription& FindField(const Component& component, std::string_view name) {
    // The type's own fields come before its bases', so a field that repeats a base's name is the
    // one found.
    for (const FieldDescription* field : component.Description().AllFields()) {
        if (field->Name() == name) {
            return *field;
        }
    }
    throw EngineError(component.Description().FullName() + " has no field " + std::string(name));
}

namespace {

void Assign(const ValueType& type, void* reference, Object* target, const Component& component,
            std::string_view name) {
    // The kind is tested first because only reference types carry an assignReference function; for
    // others the pointer is null.
    if (type.kind != ValueKind::Reference || !type.assignReference(reference, target)) {
        throw EngineError("field " + std::string(name) + " of " + component.Description().FullName() +
                          " (" + type.name + ") cannot refer to that object");
    }
}

}  // namespace

void SetRef(Component& component, std::string_view name, Object* target) {
    const FieldDescription& field = FindField(component, name);
    Assign(field.Type(), field.Address(component), target, component, name);
}

void SetRefs(Component& component, std::string_view name, const std::vector<Object*>& targets) {
    const FieldDescription& field = FindField(component, name);
    const ValueType& type = field.Type();
    // The element type is set for lists only, so the kind must be tested before it is read.
    if (type.kind != ValueKind::List || type.element->kind != ValueKind::Reference) {
        throw EngineError("field " + std::string(name) + " of " + component.Description().FullName() +
                          " is not a list of references");
    }
    void* list = field.Address(component);
    // Resize before taking element addresses, since growing a vector can move its elements. An
    // empty target list leaves the field empty.
    type.listResize(list, targets.size());
    for (std::size_t i = 0; i < targets.size(); ++i) {
        Assign(*type.element, type.listElement(list, i), targets[i], component, name);
    }
}

void SetRefs(Component& component, std::string_view name, std::initializer_list<Object*> targets) {
    // Building the vector explicitly selects the other overload; passing the initializer list on
    // would call this one again.
    SetRefs(component, name, std::vector<Object*>(targets));
}

}  // namespace Engine
