/*
 * Converts single values to short texts and back. The parsers trim white space, except for
 * ParseChar, then demand that the whole text be used up, and otherwise throw a ConversionError
 * that quotes the text and names the type. Both integer parsers go through ParseMagnitude and then
 * apply the limits of their width, while the two float formatters share GeneralFormat and differ
 * in their digits.
 */
#include "store/TextForms.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "store/FloatChars.h"

namespace Brennock::JsonSS {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[noreturn]] void NotOfType(std::string_view text, std::string_view typeName) {
    throw ConversionError("Cannot convert " + Quoted(text) + " to " + std::string(typeName) +
                          ": it is not in a correct format");
}

[[noreturn]] void OutOfRange(std::string_view text, std::string_view typeName) {
    throw ConversionError("Cannot convert " + Quoted(text) + " to " + std::string(typeName) +
                          ": the value is too large or too small");
}

std::string GeneralFormat(double value, int digits) {
    // The special values are named here because to_chars would write "nan" and "inf", and
    // ParseFloating does not take "inf".
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    // `digits` counts significant digits: with 7, the value 16777216 becomes "1.677722E+07" once
    // the exponent's letter is raised below.
    const auto result =
        ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
}

// Digits with an optional sign, as an unsigned magnitude; throws when it is not such a text.
struct Magnitude {
    // The sign is kept apart so that 9223372036854775808, the magnitude of the smallest 64-bit
    // signed number, fits.
    bool negative = false;
    std::uint64_t value = 0;
};

Magnitude ParseMagnitude(std::string_view original, std::string_view typeName) {
    std::string_view text = Trimmed(original);
    Magnitude magnitude;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        magnitude.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a second sign, and also an empty rest, for which from_chars would stop at the end
    // and so pass both tests below with a value of 0.
    if (text.empty() || text.front() < '0' || text.front() > '9') {
        NotOfType(original, typeName);
    }
    const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude.value);
    // Comes before the range test: from_chars reads to the end of the digits even when they
    // overflow, so a long number with letters behind it is reported as malformed, not as too
    // large.
    if (result.ptr != text.data() + text.size()) {
        NotOfType(original, typeName);
    }
    if (result.ec == std::errc::result_out_of_range) {
        OutOfRange(original, typeName);
    }
    return magnitude;
}

}  // namespace

// `lower` must already be lower-case: just the first text is folded, and only its A to Z.
bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (Lower(text[i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 40;
    std::string quoted = "'";
    // Keeps error messages short: of 41 bytes the first 40 are shown, followed by dots.
    quoted.append(text.substr(0, kShown));
    quoted += text.size() > kShown ? "...'" : "'";
    return quoted;
}

std::string FormatSigned(std::int64_t value) {
    return std::to_string(value);
}

std::string FormatUnsigned(std::uint64_t value) {
    return std::to_string(value);
}

// Seven digits do not always give the same float back, so this form is for texts that need not be
// exact.
std::string FormatFloat32(float value) {
    return GeneralFormat(value, 7);
}

std::string FormatFloat64(double value) {
    return GeneralFormat(value, 15);
}

std::string FormatBool(bool value) {
    return value ? "True" : "False";
}

std::int64_t ParseSigned(std::string_view text, int bits, std::string_view typeName) {
    const Magnitude magnitude = ParseMagnitude(text, typeName);
    // For 8 bits the limit is 128: -128 passes, 128 does not. `bits` must be from 1 to 64.
    const std::uint64_t limit = std::uint64_t{1} << (bits - 1);
    if (magnitude.negative ? magnitude.value > limit : magnitude.value >= limit) {
        OutOfRange(text, typeName);
    }
    // Negated as unsigned: the most negative value has no positive counterpart.
    return magnitude.negative ? static_cast<std::int64_t>(0 - magnitude.value)
                              : static_cast<std::int64_t>(magnitude.value);
}

std::uint64_t ParseUnsigned(std::string_view text, int bits, std::string_view typeName) {
    const Magnitude magnitude = ParseMagnitude(text, typeName);
    // Shifting a 64-bit number by 64 is undefined, hence the separate case; 16 bits give 65535.
    const std::uint64_t max =
        bits >= 64 ? std::numeric_limits<std::uint64_t>::max() : (std::uint64_t{1} << bits) - 1;
    // A negative zero, "-0", is let through as 0.
    if (magnitude.negative && magnitude.value != 0) {
        OutOfRange(text, typeName);
    }
    if (magnitude.value > max) {
        OutOfRange(text, typeName);
    }
    return magnitude.value;
}

double ParseFloating(std::string_view original, int bits, std::string_view typeName) {
    std::string_view text = Trimmed(original);
    bool negative = false;
    // Taken off first so that it serves names and digits alike: "-Infinity" matches below, and
    // "-.5" is read as 0.5 and negated at the end.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    if (EqualsIgnoringCase(text, "nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
    } else if (EqualsIgnoringCase(text, "infinity")) {
        value = std::numeric_limits<double>::infinity();
    } else {
        // from_chars takes neither a sign nor a lone point before the digits.
        std::string digits;
        if (!text.empty() && text.front() == '.') {
            digits += '0';
        }
        digits.append(text);
        // Demanding a digit keeps out names such as "inf", which from_chars would take, and a
        // second sign.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') {
            NotOfType(original, typeName);
        }
        const auto result = FromChars(digits.data(), digits.data() + digits.size(), value,
                                      std::chars_format::general);
        if (result.ptr != digits.data() + digits.size()) {
            NotOfType(original, typeName);
        }
        // A 32-bit value is parsed as a double as well, so 1e39 is read without an error and has
        // to be refused by its size.
        if (result.ec == std::errc::result_out_of_range ||
            (bits == 32 && std::fabs(value) > std::numeric_limits<float>::max())) {
            OutOfRange(original, typeName);
        }
    }
    return negative ? -value : value;
}

bool ParseBool(std::string_view original) {
    const std::string_view text = Trimmed(original);
    if (EqualsIgnoringCase(text, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(text, "false")) {
        return false;
    }
    NotOfType(original, "bool");
}

// Not trimmed, since a space is itself a valid char.
char ParseChar(std::string_view text) {
    if (text.size() != 1) {
        NotOfType(text, "char");
    }
    return text.front();
}

}  // namespace Brennock::JsonSS
