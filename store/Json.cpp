#include "store/Json.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>
#include <rapidjson/stream.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>
#include <utility>

#include "store/FloatChars.h"
#include "store/TextForms.h"

namespace Brennock::JsonSS {

JsonValue JsonValue::Bool(bool value) {
    JsonValue node;
    node.kind = Kind::Bool;
    node.boolean = value;
    return node;
}

JsonValue JsonValue::Number(double value) {
    JsonValue node;
    node.kind = Kind::Number;
    node.number = value;
    return node;
}

JsonValue JsonValue::Literal(double value, std::string literal) {
    JsonValue node = Number(value);
    node.text = std::move(literal);
    return node;
}

JsonValue JsonValue::String(std::string value) {
    JsonValue node;
    node.kind = Kind::String;
    node.text = std::move(value);
    return node;
}

JsonValue JsonValue::Array() {
    JsonValue node;
    node.kind = Kind::Array;
    return node;
}

JsonValue JsonValue::Object() {
    JsonValue node;
    node.kind = Kind::Object;
    return node;
}

void JsonValue::Set(std::string key, JsonValue value) {
    for (JsonMember& member : members) {
        if (member.key == key) {
            member.value = std::move(value);
            return;
        }
    }
    members.push_back({std::move(key), std::move(value)});
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->key == key) {
            return &it->value;
        }
    }
    return nullptr;
}

// ---- Writing ------------------------------------------------------------------------------

std::string FormatJsonNumber(double value) {
    return FormatFloat64(value);
}

namespace {

void WriteEscaped(std::string_view text, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

void WriteValue(const JsonValue& value, std::string& out) {
    switch (value.kind) {
        case JsonValue::Kind::Null:
            out += "null";
            break;
        case JsonValue::Kind::Bool:
            out += value.boolean ? "true" : "false";
            break;
        case JsonValue::Kind::Number:
            if (!value.text.empty()) {
                out += value.text;
            } else if (std::isfinite(value.number)) {
                out += FormatJsonNumber(value.number);
            } else {
                // JSON has no token for them: a string keeps the text readable.
                WriteEscaped(FormatJsonNumber(value.number), out);
            }
            break;
        case JsonValue::Kind::String:
            WriteEscaped(value.text, out);
            break;
        case JsonValue::Kind::Array:
            out += '[';
            for (std::size_t i = 0; i < value.items.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                WriteValue(value.items[i], out);
            }
            out += ']';
            break;
        case JsonValue::Kind::Object:
            out += '{';
            for (std::size_t i = 0; i < value.members.size(); ++i) {
                if (i > 0) {
                    out += ',';
                }
                WriteEscaped(value.members[i].key, out);
                out += ':';
                WriteValue(value.members[i].value, out);
            }
            out += '}';
            break;
    }
}

// ---- Reading ------------------------------------------------------------------------------

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A decimal number with the point as separator; no value when it is not one or is out of range.
std::optional<double> ParseDecimal(std::string_view token) {
    double value = 0.0;
    const auto result = FromChars(token.data(), token.data() + token.size(), value);
    if (result.ec != std::errc() || result.ptr != token.data() + token.size()) {
        return std::nullopt;
    }
    return value;
}

// Whether UTF-8 text holds an encoded surrogate (U+D800 to U+DFFF), which is no character.
bool HoldsSurrogate(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (static_cast<unsigned char>(text[i]) == 0xED &&
            static_cast<unsigned char>(text[i + 1]) >= 0xA0) {
            return true;
        }
    }
    return false;
}

// Builds the tree from RapidJSON's events, keeping each number's token, and refuses what nests
// deeper than kMaxJsonDepth or is no JSON text of characters.
class TreeBuilder : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, TreeBuilder> {
public:
    bool Null() { return Add({}); }
    bool Bool(bool value) { return Add(JsonValue::Bool(value)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        const std::string_view token(text, length);
        const std::optional<double> value = ParseDecimal(token);
        if (!value) {
            return Refuse("number out of range");
        }
        return Add(JsonValue::Literal(*value, std::string(token)));
    }
    bool String(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        // RapidJSON 1.1 lets a lone low surrogate escape ("\udc00") through, encoded.
        if (HoldsSurrogate(std::string_view(text, length))) {
            return Refuse("lone surrogate in a string");
        }
        return Add(JsonValue::String(std::string(text, length)));
    }
    bool Key(const char* text, rapidjson::SizeType length, bool /*copy*/) {
        if (HoldsSurrogate(std::string_view(text, length))) {
            return Refuse("lone surrogate in a key");
        }
        _key.assign(text, length);
        return true;
    }
    bool StartObject() { return Open(JsonValue::Object()); }
    bool EndObject(rapidjson::SizeType /*members*/) { return Close(); }
    bool StartArray() { return Open(JsonValue::Array()); }
    bool EndArray(rapidjson::SizeType /*elements*/) { return Close(); }

    JsonValue TakeRoot() { return std::move(_root); }
    const std::string& Refusal() const { return _refusal; }

private:
    bool Refuse(std::string why) {
        _refusal = std::move(why);
        return false;
    }

    // Puts a value where the text has it: as the root, an array's next item, or under the key
    // just read (a repeated key is kept twice; Find answers with the last, as a map would).
    JsonValue* Place(JsonValue value) {
        if (_open.empty()) {
            _root = std::move(value);
            return &_root;
        }
        JsonValue& parent = *_open.back();
        if (parent.Is(JsonValue::Kind::Array)) {
            parent.items.push_back(std::move(value));
            return &parent.items.back();
        }
        parent.members.push_back({std::move(_key), std::move(value)});
        return &parent.members.back().value;
    }
    bool Add(JsonValue value) {
        Place(std::move(value));
        return true;
    }
    bool Open(JsonValue container) {
        if (_open.size() >= kMaxJsonDepth) {
            return Refuse("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        _open.push_back(Place(std::move(container)));
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    JsonValue _root;
    // The containers being filled, outermost first. Only the innermost one grows, so none of
    // them moves while it is listed here.
    std::vector<JsonValue*> _open;
    std::string _key;
    std::string _refusal;
};

// Optional sign, digits with an optional point, optional exponent.
bool LooksLikeNumber(std::string_view token) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < token.size() && IsDigit(token[i])) {
        ++i;
        ++digits;
    }
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && IsDigit(token[i])) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
            ++i;
        }
        if (i == token.size() || !IsDigit(token[i])) {
            return false;
        }
        while (i < token.size() && IsDigit(token[i])) {
            ++i;
        }
    }
    return i == token.size();
}

std::optional<double> ParseLooseNumber(std::string_view token) {
    if (!token.empty() && token[0] == '+') {
        token.remove_prefix(1);
    }
    // from_chars wants a digit before the point.
    const std::size_t point = token.find('.');
    if (point == std::string_view::npos || (point > 0 && IsDigit(token[point - 1]))) {
        return ParseDecimal(token);
    }
    std::string digits(token.substr(0, point));
    digits += '0';
    digits.append(token.substr(point));
    return ParseDecimal(digits);
}

}  // namespace

std::string WriteJson(const JsonValue& value) {
    std::string out;
    WriteValue(value, out);
    return out;
}

JsonValue ReadJson(std::string_view text) {
    // Strict JSON, characters checked as UTF-8, numbers handed over as their tokens. Parsed in
    // place in a copy and by recursion, which the builder's depth limit bounds: RapidJSON 1.1's
    // own stack, which the other ways use, does arithmetic on a null pointer when it first grows.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag |
                                rapidjson::kParseValidateEncodingFlag |
                                rapidjson::kParseNumbersAsStringsFlag;
    std::string copy(text);
    rapidjson::InsituStringStream stream(copy.data());
    TreeBuilder builder;
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<kFlags>(stream, builder);
    if (result.IsError()) {
        const std::string what = result.Code() == rapidjson::kParseErrorTermination
                                     ? builder.Refusal()
                                     : rapidjson::GetParseError_En(result.Code());
        throw JsonError("JSON: " + what + " at offset " + std::to_string(result.Offset()));
    }
    // The stream ends at a NUL as well as at the end, so the whole text must have been read.
    if (stream.Tell() != text.size()) {
        throw JsonError("JSON: unexpected text after the value at offset " +
                        std::to_string(stream.Tell()));
    }
    return builder.TakeRoot();
}

std::optional<JsonValue> ReadLoneToken(std::string_view text) {
    std::string token;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"') {
            quoted = !quoted;
        }
        if (quoted || !IsSpace(c)) {
            token += c;
        }
    }
    if (EqualsIgnoringCase(token, "true") || EqualsIgnoringCase(token, "false")) {
        return JsonValue::Bool(token.size() == 4);
    }
    if (EqualsIgnoringCase(token, "null")) {
        return std::nullopt;
    }
    if (LooksLikeNumber(token)) {
        if (const std::optional<double> number = ParseLooseNumber(token)) {
            return JsonValue::Number(*number);
        }
    }
    return JsonValue::String(std::move(token));
}

}  // namespace Brennock::JsonSS
