#include "store/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace Brennock::JsonSS {

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format) {
    return std::from_chars(first, last, value, format);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format) {
    return std::from_chars(first, last, value, format);
}

#else

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Portable::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
    return Portable::ToChars(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
    return Portable::ToChars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format) {
    return Portable::FromChars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format) {
    return Portable::FromChars(first, last, value);
}

#endif

namespace Portable {

namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(last - first)) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

template <typename Real>
Real ReadBack(const char* text) {
    if constexpr (sizeof(Real) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// A decimal of `count` significant digits, the first of them at the power of ten `exponent`.
struct Decimal {
    std::uint64_t digits = 0;
    int count = 1;
    int exponent = 0;
};

std::uint64_t PowerOfTen(int power) {
    std::uint64_t result = 1;
    for (int i = 0; i < power; ++i) {
        result *= 10;
    }
    return result;
}

// The decimal of `count` digits nearest to `value`: printf rounds correctly.
Decimal Nearest(double value, int count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", count - 1, value);
    Decimal decimal;
    decimal.count = count;
    const char* at = text;
    for (; *at != 'e'; ++at) {
        if (*at >= '0' && *at <= '9') {
            decimal.digits = decimal.digits * 10 + static_cast<std::uint64_t>(*at - '0');
        }
    }
    decimal.exponent = std::atoi(at + 1);
    return decimal;
}

// The decimal one unit of its last digit up or down, in as many digits as that takes.
Decimal Step(Decimal decimal, int direction) {
    decimal.digits = direction > 0 ? decimal.digits + 1 : decimal.digits - 1;
    if (decimal.digits == PowerOfTen(decimal.count)) {
        decimal.digits /= 10;
        decimal.exponent += 1;
    } else if (decimal.count > 1 && decimal.digits < PowerOfTen(decimal.count - 1)) {
        decimal.count -= 1;
        decimal.exponent -= 1;
    }
    return decimal;
}

template <typename Real>
Real ValueOf(const Decimal& decimal) {
    char text[64];
    std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(decimal.digits),
                  decimal.exponent - decimal.count + 1);
    return ReadBack<Real>(text);
}

// The fewest significant digits that read back as `value` (positive and finite), the nearest to
// it of those. Where the nearest decimal of a length does not read back, the one on the other
// side of the value may: the interval that reads back is wider above a power of two than below.
template <typename Real>
Decimal ShortestDigits(Real value) {
    constexpr int kMostDigits = sizeof(Real) == sizeof(float) ? 9 : 17;
    Decimal found;
    for (int count = 1; count <= kMostDigits; ++count) {
        found = Nearest(static_cast<double>(value), count);
        const Real back = ValueOf<Real>(found);
        if (back == value) {
            break;
        }
        const Decimal other = Step(found, back < value ? 1 : -1);
        if (ValueOf<Real>(other) == value) {
            found = other;
            break;
        }
    }
    while (found.count > 1 && found.digits % 10 == 0) {
        found.digits /= 10;
        found.count -= 1;
    }
    return found;
}

std::string Scientific(const std::string& digits, int exponent) {
    std::string text = digits.substr(0, 1);
    if (digits.size() > 1) {
        text += "." + digits.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + power;
}

// Plain notation: a whole number is written with all its digits, exactly, which is as short as
// its shortest digits padded with zeros and nearer.
std::string Plain(double magnitude, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", magnitude);
        return text;
    }
    if (exponent < 0) {
        return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
           digits.substr(static_cast<std::size_t>(exponent) + 1);
}

template <typename Real>
std::to_chars_result Shortest(char* first, char* last, Real value) {
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) {
        return Copy(first, last, sign + "nan");
    }
    if (std::isinf(value)) {
        return Copy(first, last, sign + "inf");
    }
    if (value == 0) {
        return Copy(first, last, sign + "0");
    }
    const Real magnitude = std::fabs(value);
    const Decimal shortest = ShortestDigits(magnitude);
    const std::string digits = std::to_string(shortest.digits);
    const std::string scientific = Scientific(digits, shortest.exponent);
    const std::string plain = Plain(static_cast<double>(magnitude), digits, shortest.exponent);
    return Copy(first, last, sign + (plain.size() <= scientific.size() ? plain : scientific));
}

// The longest prefix of [first, last) that the standard's grammar for a general number takes.
const char* NumberEnd(const char* first, const char* last) {
    const char* at = first;
    if (at != last && *at == '-') {
        ++at;
    }
    const auto word = [&](const char* name) {
        const std::size_t length = std::strlen(name);
        if (static_cast<std::size_t>(last - at) < length) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            if ((at[i] | 0x20) != name[i]) {
                return false;
            }
        }
        at += length;
        return true;
    };
    if (word("infinity") || word("inf")) {
        return at;
    }
    if (word("nan")) {
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last &&
                   (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_')) {
                ++close;
            }
            if (close != last && *close == ')') {
                at = close + 1;
            }
        }
        return at;
    }
    bool anyDigit = false;
    while (at != last && *at >= '0' && *at <= '9') {
        ++at;
        anyDigit = true;
    }
    if (at != last && *at == '.') {
        ++at;
        while (at != last && *at >= '0' && *at <= '9') {
            ++at;
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return first;
    }
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* power = at + 1;
        if (power != last && (*power == '+' || *power == '-')) {
            ++power;
        }
        if (power != last && *power >= '0' && *power <= '9') {
            while (power != last && *power >= '0' && *power <= '9') {
                ++power;
            }
            at = power;
        }
    }
    return at;
}

template <typename Real>
std::from_chars_result Read(const char* first, const char* last, Real& value) {
    const char* const end = NumberEnd(first, last);
    if (end == first) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, end);
    errno = 0;
    const Real read = ReadBack<Real>(text.c_str());
    // strtod says ERANGE for a result below the normal range too; only one that vanished or
    // overflowed is out of range.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Shortest(first, last, value);
}

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision) {
    if (std::isnan(value) || std::isinf(value)) {
        return Shortest(first, last, value);
    }
    const char* const pattern = format == std::chars_format::fixed        ? "%.*f"
                                : format == std::chars_format::scientific ? "%.*e"
                                                                          : "%.*g";
    char text[512];
    const int written = std::snprintf(text, sizeof text, pattern, precision, value);
    if (written < 0 || written >= static_cast<int>(sizeof text)) {
        return {last, std::errc::value_too_large};
    }
    return Copy(first, last, std::string(text, static_cast<std::size_t>(written)));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

}  // namespace Portable

}  // namespace Brennock::JsonSS
