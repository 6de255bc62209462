#pragma once

#include <charconv>

namespace Brennock::JsonSS {

// Floating-point numbers to text and back exactly as std::to_chars and std::from_chars write and
// read them, which is how the stores keep numbers. The C++ library's own functions are used where
// it has them for floating point (the desktop's); a library without them (the web compiler's)
// gets the portable ones below, so that both write the same bytes.
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value,
                                 std::chars_format format = std::chars_format::general);
std::from_chars_result FromChars(const char* first, const char* last, float& value,
                                 std::chars_format format = std::chars_format::general);

// The same on top of the C library's correctly rounded printf and strtod, compiled everywhere
// (and so compared with the C++ library's where it has them). Shortest: the fewest characters
// that read back as the same value, the nearest to it of those, in plain or exponent notation,
// whichever is shorter (plain on a tie). With a precision: printf's %f, %e or %g. Reading: the
// standard's grammar of a general number (no leading space or '+', no hexadecimal; the format is
// not looked at).
namespace Portable {
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format,
                             int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
}  // namespace Portable

}  // namespace Brennock::JsonSS
