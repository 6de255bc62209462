#pragma once

#include <string>
#include <string_view>

#include "engine/reflection/ValueTypes.h"

namespace Brennock::JsonSS {

// Primitives as the store treats them: truth values, integers of every width, floats,
// characters and texts.
bool IsPrimitive(const Engine::ValueType& type);
// Primitives and the kinds held by reference (objects, assets, anything undescribed): list
// items of these kinds go through their text form.
bool IsPrimitiveOrReference(const Engine::ValueType& type);

// The value's text form (texts as they are); a kind without one gives its type's name.
std::string TextForm(const Engine::ValueType& type, const void* value);

// Converts a text to the type by the standard conversion and stores it; throws
// ConversionError, leaving the value as it was, when it does not convert.
void ConvertText(const Engine::ValueType& type, std::string_view text, void* value);

// Integers of any width and signedness, read and written through their type.
std::int64_t LoadSigned(const Engine::ValueType& type, const void* value);
std::uint64_t LoadUnsigned(const Engine::ValueType& type, const void* value);
void StoreSigned(const Engine::ValueType& type, std::int64_t number, void* value);
void StoreUnsigned(const Engine::ValueType& type, std::uint64_t number, void* value);

}  // namespace Brennock::JsonSS
