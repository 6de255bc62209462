#include "store/FieldValues.h"

#include <cstdint>

#include "store/TextForms.h"

namespace Brennock::JsonSS {

namespace {

using Engine::ValueKind;

int Bits(const Engine::ValueType& type) {
    return static_cast<int>(type.size * 8);
}

template <class Signed, class Unsigned>
void StoreBits(const Engine::ValueType& type, void* value, std::uint64_t bits) {
    if (type.isSigned) {
        *static_cast<Signed*>(value) = static_cast<Signed>(bits);
    } else {
        *static_cast<Unsigned*>(value) = static_cast<Unsigned>(bits);
    }
}

}  // namespace

bool IsPrimitive(const Engine::ValueType& type) {
    switch (type.kind) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::Float:
        case ValueKind::Char:
        case ValueKind::String:
            return true;
        default:
            return false;
    }
}

bool IsPrimitiveOrReference(const Engine::ValueType& type) {
    return IsPrimitive(type) || type.kind == ValueKind::Reference ||
           type.kind == ValueKind::Asset || type.kind == ValueKind::Other;
}

std::int64_t LoadSigned(const Engine::ValueType& type, const void* value) {
    switch (type.size) {
        case 1:
            return *static_cast<const std::int8_t*>(value);
        case 2:
            return *static_cast<const std::int16_t*>(value);
        case 4:
            return *static_cast<const std::int32_t*>(value);
        default:
            return *static_cast<const std::int64_t*>(value);
    }
}

std::uint64_t LoadUnsigned(const Engine::ValueType& type, const void* value) {
    switch (type.size) {
        case 1:
            return *static_cast<const std::uint8_t*>(value);
        case 2:
            return *static_cast<const std::uint16_t*>(value);
        case 4:
            return *static_cast<const std::uint32_t*>(value);
        default:
            return *static_cast<const std::uint64_t*>(value);
    }
}

void StoreSigned(const Engine::ValueType& type, std::int64_t number, void* value) {
    StoreUnsigned(type, static_cast<std::uint64_t>(number), value);
}

void StoreUnsigned(const Engine::ValueType& type, std::uint64_t number, void* value) {
    switch (type.size) {
        case 1:
            StoreBits<std::int8_t, std::uint8_t>(type, value, number);
            break;
        case 2:
            StoreBits<std::int16_t, std::uint16_t>(type, value, number);
            break;
        case 4:
            StoreBits<std::int32_t, std::uint32_t>(type, value, number);
            break;
        default:
            StoreBits<std::int64_t, std::uint64_t>(type, value, number);
            break;
    }
}

std::string TextForm(const Engine::ValueType& type, const void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            return FormatBool(*static_cast<const bool*>(value));
        case ValueKind::Int:
            return type.isSigned ? FormatSigned(LoadSigned(type, value))
                                 : FormatUnsigned(LoadUnsigned(type, value));
        case ValueKind::Float:
            return type.size == 4 ? FormatFloat32(*static_cast<const float*>(value))
                                  : FormatFloat64(*static_cast<const double*>(value));
        case ValueKind::Char:
            return std::string(1, *static_cast<const char*>(value));
        case ValueKind::String:
            return *static_cast<const std::string*>(value);
        default:
            return type.name;
    }
}

void ConvertText(const Engine::ValueType& type, std::string_view text, void* value) {
    switch (type.kind) {
        case ValueKind::Bool:
            *static_cast<bool*>(value) = ParseBool(text);
            break;
        case ValueKind::Int:
            if (type.isSigned) {
                StoreSigned(type, ParseSigned(text, Bits(type), type.name), value);
            } else {
                StoreUnsigned(type, ParseUnsigned(text, Bits(type), type.name), value);
            }
            break;
        case ValueKind::Float:
            if (type.size == 4) {
                *static_cast<float*>(value) =
                    static_cast<float>(ParseFloating(text, 32, type.name));
            } else {
                *static_cast<double*>(value) = ParseFloating(text, 64, type.name);
            }
            break;
        case ValueKind::Char:
            *static_cast<char*>(value) = ParseChar(text);
            break;
        case ValueKind::String:
            *static_cast<std::string*>(value) = std::string(text);
            break;
        default:
            throw ConversionError("Cannot convert " + Quoted(text) + " to " + type.name +
                                  ": a text converts to no value of that type");
    }
}

}  // namespace Brennock::JsonSS
