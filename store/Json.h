#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Brennock::JsonSS {

struct JsonMember;

// A node of a JSON tree. Objects keep their members in the order they were first added.
struct JsonValue {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    // A string's content; for a number, the exact text to write in place of the writer's form
    // (the reader keeps the number's token here).
    std::string text;
    std::vector<JsonValue> items;
    std::vector<JsonMember> members;

    static JsonValue Bool(bool value);
    static JsonValue Number(double value);
    // A number written as `literal` instead of the writer's 15-digit form.
    static JsonValue Literal(double value, std::string literal);
    static JsonValue String(std::string value);
    static JsonValue Array();
    static JsonValue Object();

    bool Is(Kind wanted) const { return kind == wanted; }
    // Sets a member: a new key goes last, a known key keeps its place.
    void Set(std::string key, JsonValue value);
    // The member under `key` (the last one when a text repeats it), or null.
    const JsonValue* Find(std::string_view key) const;
};

struct JsonMember {
    std::string key;
    JsonValue value;
};

// A text that is not JSON, or nests deeper than kMaxJsonDepth.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kMaxJsonDepth = 128;

// The compact form: no white space, escapes as the store writes them, numbers in the writer's
// form unless they carry a literal.
std::string WriteJson(const JsonValue& value);

// Reads one JSON value (RapidJSON, strict: UTF-8 characters, white space only around tokens),
// each number keeping its token as its literal; throws JsonError.
JsonValue ReadJson(std::string_view text);

// Reads a lone token, as list items are read: "true", "false" and "null" in any letter case,
// a number (point as decimal separator), otherwise a string of the token's characters with the
// white space outside double quotes removed. Null gives no value.
std::optional<JsonValue> ReadLoneToken(std::string_view text);

// The writer's form of a number: 15 significant digits, a point as decimal separator, exponent
// form ("1E-05", "1E+15") for very small and very large magnitudes, whatever the locale.
// Non-finite values are "NaN", "Infinity" and "-Infinity".
std::string FormatJsonNumber(double value);

}  // namespace Brennock::JsonSS
