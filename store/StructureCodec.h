#pragma once

#include <string>
#include <string_view>

#include "engine/reflection/ValueTypes.h"

namespace Brennock::JsonSS {

// The structure JSON codec: a value that is not a primitive (an enumeration, a vector, a
// colour, a described structure, a list, a date and time) as a JSON text, and back. Decoding
// the text of a value always gives that value again: an enumeration is its number, a float the
// shortest text that reads back exactly.

std::string EncodeStructure(const Engine::ValueType& type, const void* value);

// Throws ConversionError when the text does not decode to the type; the value is then as it
// was. Keys that the text lacks leave their fields unchanged.
void DecodeStructure(const Engine::ValueType& type, std::string_view text, void* value);

// Throws as DecodeStructure would, writing nothing.
void CheckStructure(const Engine::ValueType& type, std::string_view text);

}  // namespace Brennock::JsonSS
