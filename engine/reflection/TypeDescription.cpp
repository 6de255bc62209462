/*
 * Walks the chain of type descriptions from a type to its bases to list fields, copy them or test
 * for descent, and forms the type names that stores use. The chain ends where the base pointer is
 * null.
 */
#include "engine/reflection/TypeDescription.h"

#include "engine/Error.h"
#include "engine/reflection/ValueTypes.h"
#include "engine/scene/Component.h"

namespace Engine {

std::vector<const FieldDescription*> TypeDescription::AllFields() const {
    std::vector<const FieldDescription*> fields;
    for (const TypeDescription* level = this; level; level = level->_base) {
        for (const auto& field : level->_fields) {
            fields.push_back(field.get());
        }
    }
    return fields;
}

std::unique_ptr<Component> TypeDescription::Create() const {
    // A type that cannot be made on its own has no factory, and callers get null.
    return _create ? _create() : nullptr;
}

// Both instances must be of this type or one derived from it, as each typed field casts them down
// without a check.
void TypeDescription::CopyFields(const Component& from, Component& to, const CopyContext& context) const {
    for (const TypeDescription* level = this; level; level = level->_base) {
        for (const auto& field : level->_fields) {
            field->Copy(from, to, context);
        }
    }
}

bool TypeDescription::IsA(const TypeDescription& other) const {
    for (const TypeDescription* level = this; level; level = level->_base) {
        // Identity is the address: TypeOf keeps a single static description for each component
        // type, so names need no comparing.
        if (level == &other) {
            return true;
        }
    }
    return false;
}

std::string DottedTypeName(const std::string& cppName) {
    std::string dotted;
    dotted.reserve(cppName.size());
    for (std::size_t i = 0; i < cppName.size(); ++i) {
        // Replaces a pair of colons with one dot, so "Vitrok::Block" becomes "Vitrok.Block"; the
        // extra step skips the second colon. A single colon is kept.
        if (cppName[i] == ':' && i + 1 < cppName.size() && cppName[i + 1] == ':') {
            dotted.push_back('.');
            ++i;
        } else {
            dotted.push_back(cppName[i]);
        }
    }
    return dotted;
}

namespace detail {

// Takes the size in bytes: 4 and signed gives "int32", 1 and unsigned gives "uint8".
std::string IntegerName(std::size_t size, bool isSigned) {
    return std::string(isSigned ? "int" : "uint") + std::to_string(size * 8);
}

}  // namespace detail

}  // namespace Engine
