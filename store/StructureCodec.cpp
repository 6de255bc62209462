/*
 * Turns a value described at run time into a JSON text and back by walking its type description.
 * Encode builds a JsonValue tree, coming back to itself through EncodeFields and EncodeList for
 * what is nested, and EncodeStructure writes the tree out. Decode mirrors it over a parsed tree;
 * DecodeStructure parses once and walks twice, first without a target, so that a mismatch deep
 * inside is thrown before the first write. A kind must therefore be handled alike in both
 * switches, and a decoder must make its checks whether or not it has a target.
 */
#include "store/StructureCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "store/DateTimeBinary.h"
#include "store/FieldValues.h"
#include "store/FloatChars.h"
#include "store/Json.h"
#include "store/TextForms.h"

namespace Brennock::JsonSS {

namespace {

using Engine::ValueKind;
using Kind = JsonValue::Kind;

[[noreturn]] void Mismatch(const Engine::ValueType& type, std::string_view what) {
    throw ConversionError("Cannot decode " + type.name + ": " + std::string(what));
}

JsonValue FloatNode(double value, bool single) {
    // JSON has no number for NaN or the infinities, so these go out as a string, which FloatOf
    // accepts on the way back.
    if (!std::isfinite(value)) {
        return JsonValue::String(FormatJsonNumber(value));
    }
    char buffer[64];
    // A float is written from its own type: as a double, 0.1f would come out as
    // 0.10000000149011612 rather than 0.1.
    const auto result = single ? ToChars(buffer, buffer + sizeof buffer, static_cast<float>(value))
                               : ToChars(buffer, buffer + sizeof buffer, value);
    return JsonValue::Literal(value, std::string(buffer, result.ptr));
}

// The double beside the text is only approximate beyond 2^53; the text carries every digit, and
// IntegerLiteral reads that. 9007199254740993, for instance, has no double of its own.
JsonValue IntegerNode(std::int64_t value) {
    return JsonValue::Literal(static_cast<double>(value), FormatSigned(value));
}

// Each character of `names` is a key and the float at the same index its value, so the floats must
// lie one after another in that order.
JsonValue ComponentsNode(const char* names, const float* components) {
    JsonValue object = JsonValue::Object();
    for (std::size_t i = 0; names[i] != '\0'; ++i) {
        object.Set(std::string(1, names[i]), FloatNode(components[i], true));
    }
    return object;
}

JsonValue Encode(const Engine::ValueType& type, const void* value);

JsonValue EncodeFields(const Engine::TypeDescription& description, const void* value) {
    JsonValue object = JsonValue::Object();
    // Field addresses are computed from the instance; reading through them changes nothing.
    void* instance = const_cast<void*>(value);
    for (const Engine::FieldDescription* field : description.AllFields()) {
        object.Set(field->Name(), Encode(field->Type(), field->Address(instance)));
    }
    return object;
}

JsonValue EncodeList(const Engine::ValueType& type, const void* value) {
    JsonValue array = JsonValue::Array();
    void* list = const_cast<void*>(value);
    const std::size_t size = type.listSize(list);
    for (std::size_t i = 0; i < size; ++i) {
        array.items.push_back(Encode(*type.element, type.listElement(list, i)));
    }
    return array;
}

JsonValue Encode(const Engine::ValueType& type, const void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            return JsonValue::Bool(*static_cast<const bool*>(value));
        case ValueKind::Int:
            // Unsigned values have their own path, since those from 2^63 up would not fit the
            // signed one.
            if (!type.isSigned) {
                const std::uint64_t number = LoadUnsigned(type, value);
                return JsonValue::Literal(static_cast<double>(number), FormatUnsigned(number));
            }
            return IntegerNode(LoadSigned(type, value));
        case ValueKind::Float:
            return type.size == 4 ? FloatNode(*static_cast<const float*>(value), true)
                                  : FloatNode(*static_cast<const double*>(value), false);
        case ValueKind::Char:
            return JsonValue::String(std::string(1, *static_cast<const char*>(value)));
        case ValueKind::String:
            return JsonValue::String(*static_cast<const std::string*>(value));
        case ValueKind::Vector2:
            return ComponentsNode("xy", &static_cast<const Engine::Vector2*>(value)->x);
        case ValueKind::Vector3:
            return ComponentsNode("xyz", &static_cast<const Engine::Vector3*>(value)->x);
        case ValueKind::Quaternion: {
            const auto& q = *static_cast<const Engine::Quaternion*>(value);
            // Copied out by name, which puts w last whatever the order inside Quaternion.
            const float components[] = {q.x, q.y, q.z, q.w};
            return ComponentsNode("xyzw", components);
        }
        case ValueKind::Color:
            return ComponentsNode("rgba", &static_cast<const Engine::Color*>(value)->r);
        case ValueKind::DateTime:
            return IntegerNode(ToBinary(*static_cast<const Engine::DateTime*>(value)));
        // Written as its number, so renumbering an enumerator changes what texts already written
        // mean, while renaming it does not.
        case ValueKind::Enum:
            return IntegerNode(type.enumToInt(value));
        case ValueKind::Struct:
            return EncodeFields(*type.structType, value);
        case ValueKind::List:
            return EncodeList(type, value);
        default:
            return {};  // references and assets are not part of a structure's text
    }
}

// ---- Decoding: every function runs twice, first with `value` null to check, then to write.

// The integer a number token stands for, exactly.
std::string_view IntegerLiteral(const JsonValue& node, const Engine::ValueType& type) {
    // A point or an exponent is refused even where the value is whole, such as 1.0 or 1e3. The
    // returned view points into the node, which must outlive it.
    if (!node.Is(Kind::Number) || node.text.empty() ||
        node.text.find_first_of(".eE") != std::string::npos) {
        Mismatch(type, "expected an integer");
    }
    return node.text;
}

// Strings are needed for the non-finite values, but one holding an ordinary number, such as "1.5",
// passes too.
double FloatOf(const JsonValue& node, const Engine::ValueType& type, bool single) {
    if (node.Is(Kind::String)) {
        return ParseFloating(node.text, single ? 32 : 64, type.name);
    }
    if (!node.Is(Kind::Number)) {
        Mismatch(type, "expected a number");
    }
    // Checked before the caller narrows to float, as converting a double beyond float's range is
    // undefined.
    if (single && std::fabs(node.number) > std::numeric_limits<float>::max()) {
        Mismatch(type, "the number is too large for a float32");
    }
    return node.number;
}

void Decode(const JsonValue& node, const Engine::ValueType& type, void* value);

// Each key that is found is handled by itself, so {"x":1} changes x and leaves y as it was.
// Without a target the number is still converted, for the errors that may bring.
void DecodeComponents(const JsonValue& node, const Engine::ValueType& type, const char* names,
                      float* components) {
    if (!node.Is(Kind::Object)) {
        Mismatch(type, "expected an object");
    }
    for (std::size_t i = 0; names[i] != '\0'; ++i) {
        if (const JsonValue* member = node.Find(std::string_view(&names[i], 1))) {
            const auto number = static_cast<float>(FloatOf(*member, type, true));
            if (components) {
                components[i] = number;
            }
        }
    }
}

void DecodeFields(const JsonValue& node, const Engine::ValueType& type, void* value) {
    if (!node.Is(Kind::Object)) {
        Mismatch(type, "expected an object");
    }
    // Driven by the type's fields, not by the text's keys: a key that matches no field is ignored.
    for (const Engine::FieldDescription* field : type.structType->AllFields()) {
        if (const JsonValue* member = node.Find(field->Name())) {
            Decode(*member, field->Type(), value ? field->Address(value) : nullptr);
        }
    }
}

void DecodeList(const JsonValue& node, const Engine::ValueType& type, void* value) {
    if (!node.Is(Kind::Array)) {
        Mismatch(type, "expected an array");
    }
    // The check pass leaves the list alone, as it must be unchanged if a later element fails; the
    // write pass sets the size before it asks for element addresses.
    if (value) {
        // Fresh elements, as a new list would have.
        type.listResize(value, 0);
        type.listResize(value, node.items.size());
    }
    for (std::size_t i = 0; i < node.items.size(); ++i) {
        Decode(node.items[i], *type.element, value ? type.listElement(value, i) : nullptr);
    }
}

// The width comes from the type, so a one-byte signed field takes -128 to 127, and 128 throws.
void DecodeInteger(const JsonValue& node, const Engine::ValueType& type, void* value) {
    const std::string_view literal = IntegerLiteral(node, type);
    const int bits = static_cast<int>(type.size * 8);
    if (type.isSigned) {
        const std::int64_t number = ParseSigned(literal, bits, type.name);
        if (value) {
            StoreSigned(type, number, value);
        }
    } else {
        const std::uint64_t number = ParseUnsigned(literal, bits, type.name);
        if (value) {
            StoreUnsigned(type, number, value);
        }
    }
}

void DecodeEnum(const JsonValue& node, const Engine::ValueType& type, void* value) {
    const std::string_view literal = IntegerLiteral(node, type);
    // The description does not say whether the underlying type is signed: both readings of
    // its width are accepted.
    const int bits = static_cast<int>(type.size * 8);
    // A one-byte enumeration thus takes -128 to 255, a minus sign choosing the signed reading. An
    // unsigned 64-bit number from 2^63 up becomes the negative one with the same bits.
    std::int64_t number = 0;
    if (!literal.empty() && literal.front() == '-') {
        number = ParseSigned(literal, bits, type.name);
    } else {
        number = static_cast<std::int64_t>(ParseUnsigned(literal, bits, type.name));
    }
    if (value) {
        type.enumFromInt(value, number);
    }
}

void Decode(const JsonValue& node, const Engine::ValueType& type, void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            if (!node.Is(Kind::Bool)) {
                Mismatch(type, "expected true or false");
            }
            if (value) {
                *static_cast<bool*>(value) = node.boolean;
            }
            break;
        case ValueKind::Int:
            DecodeInteger(node, type, value);
            break;
        case ValueKind::Float: {
            const double number = FloatOf(node, type, type.size == 4);
            if (value && type.size == 4) {
                *static_cast<float*>(value) = static_cast<float>(number);
            } else if (value) {
                *static_cast<double*>(value) = number;
            }
            break;
        }
        case ValueKind::Char:
        case ValueKind::String:
            // A char must be exactly one byte, so a character that UTF-8 spells with several is
            // refused.
            if (!node.Is(Kind::String) || (type.kind == ValueKind::Char && node.text.size() != 1)) {
                Mismatch(type, "expected a string");
            }
            if (value) {
                ConvertText(type, node.text, value);
            }
            break;
        case ValueKind::Vector2:
            DecodeComponents(node, type, "xy",
                             value ? &static_cast<Engine::Vector2*>(value)->x : nullptr);
            break;
        case ValueKind::Vector3:
            DecodeComponents(node, type, "xyz",
                             value ? &static_cast<Engine::Vector3*>(value)->x : nullptr);
            break;
        case ValueKind::Quaternion: {
            auto* q = static_cast<Engine::Quaternion*>(value);
            // Starts from the present components, so those whose keys the text lacks are kept; in
            // the check pass zeros stand in and the result is dropped.
            float components[] = {q ? q->x : 0.0f, q ? q->y : 0.0f, q ? q->z : 0.0f,
                                  q ? q->w : 0.0f};
            DecodeComponents(node, type, "xyzw", components);
            // The constructor is given w first, so index 3 leads.
            if (q) {
                *q = Engine::Quaternion(components[3], components[0], components[1], components[2]);
            }
            break;
        }
        case ValueKind::Color:
            DecodeComponents(node, type, "rgba",
                             value ? &static_cast<Engine::Color*>(value)->r : nullptr);
            break;
        case ValueKind::DateTime: {
            const std::int64_t binary = ParseSigned(IntegerLiteral(node, type), 64, type.name);
            // Runs in the check pass too, so that if it throws, it does so before anything is
            // written.
            const Engine::DateTime decoded = FromBinary(binary);
            if (value) {
                *static_cast<Engine::DateTime*>(value) = decoded;
            }
            break;
        }
        case ValueKind::Enum:
            DecodeEnum(node, type, value);
            break;
        case ValueKind::Struct:
            DecodeFields(node, type, value);
            break;
        case ValueKind::List:
            DecodeList(node, type, value);
            break;
        default:
            break;  // references and assets keep their values
    }
}

// Gives callers one exception type, ConversionError, whether the text is not JSON or does not fit
// the type.
JsonValue ReadText(const Engine::ValueType& type, std::string_view text) {
    try {
        return ReadJson(text);
    } catch (const JsonError& error) {
        Mismatch(type, error.what());
    }
}

}  // namespace

std::string EncodeStructure(const Engine::ValueType& type, const void* value) {
    return WriteJson(Encode(type, value));
}

void CheckStructure(const Engine::ValueType& type, std::string_view text) {
    Decode(ReadText(type, text), type, nullptr);
}

void DecodeStructure(const Engine::ValueType& type, std::string_view text, void* value) {
    const JsonValue node = ReadText(type, text);
    // Without this first walk, a bad third element would be found only after two had been
    // overwritten.
    Decode(node, type, nullptr);
    Decode(node, type, value);
}

}  // namespace Brennock::JsonSS
