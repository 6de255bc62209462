#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Brennock::JsonSS {

// A text that does not convert to the type asked for; the message says which and why.
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The store's text forms, with a point as decimal separator whatever the locale.
std::string FormatSigned(std::int64_t value);
std::string FormatUnsigned(std::uint64_t value);
// 7 significant digits, "1E-05" for very small and very large magnitudes.
std::string FormatFloat32(float value);
// 15 significant digits.
std::string FormatFloat64(double value);
// "True" or "False".
std::string FormatBool(bool value);

// The standard conversions back: white space around the text is allowed, a leading "+" or "-",
// and for floats a point, an exponent, "NaN" and "Infinity". Out-of-range values throw
// ConversionError, as does anything else that is not of the type. `typeName` names the type in
// the message.
std::int64_t ParseSigned(std::string_view text, int bits, std::string_view typeName);
std::uint64_t ParseUnsigned(std::string_view text, int bits, std::string_view typeName);
double ParseFloating(std::string_view text, int bits, std::string_view typeName);
// "True" or "False" in any letter case.
bool ParseBool(std::string_view text);
// Exactly one character.
char ParseChar(std::string_view text);

// Whether `text` equals `lower`, an all-lower-case ASCII word, in any letter case.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower);

// A text for a message: quoted, and cut when long.
std::string Quoted(std::string_view text);

}  // namespace Brennock::JsonSS
