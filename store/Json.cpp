#include "store/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "store/FloatChars.h"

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
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    const auto result =
        ToChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return text;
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

// The end of a number token at `at` in the JSON grammar, or `at` when there is none.
std::size_t NumberEnd(std::string_view text, std::size_t at) {
    std::size_t i = at;
    if (i < text.size() && text[i] == '-') {
        ++i;
    }
    if (i < text.size() && text[i] == '0') {
        ++i;
    } else if (i < text.size() && IsDigit(text[i])) {
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
    } else {
        return at;
    }
    if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
        i += 2;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
        }
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    return i;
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

void AppendUtf8(std::uint32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    JsonValue Document() {
        JsonValue value = Value(0);
        SkipSpace();
        if (_at != _text.size()) {
            Fail("unexpected text after the value");
        }
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw JsonError("JSON: " + what + " at offset " + std::to_string(_at));
    }

    void SkipSpace() {
        while (_at < _text.size() && IsSpace(_text[_at])) {
            ++_at;
        }
    }

    bool Consume(std::string_view word) {
        if (_text.substr(_at, word.size()) == word) {
            _at += word.size();
            return true;
        }
        return false;
    }

    void Expect(char c) {
        SkipSpace();
        if (_at >= _text.size() || _text[_at] != c) {
            Fail(std::string("expected '") + c + "'");
        }
        ++_at;
    }

    JsonValue Value(std::size_t depth) {
        SkipSpace();
        if (_at >= _text.size()) {
            Fail("unexpected end of text");
        }
        const char c = _text[_at];
        if (c == '{' || c == '[') {
            if (depth >= kMaxJsonDepth) {
                Fail("nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
            }
            return c == '{' ? ObjectValue(depth + 1) : ArrayValue(depth + 1);
        }
        if (c == '"') {
            return JsonValue::String(StringToken());
        }
        if (Consume("true")) {
            return JsonValue::Bool(true);
        }
        if (Consume("false")) {
            return JsonValue::Bool(false);
        }
        if (Consume("null")) {
            return {};
        }
        return NumberToken();
    }

    JsonValue ObjectValue(std::size_t depth) {
        ++_at;
        JsonValue object = JsonValue::Object();
        SkipSpace();
        if (_at < _text.size() && _text[_at] == '}') {
            ++_at;
            return object;
        }
        while (true) {
            SkipSpace();
            if (_at >= _text.size() || _text[_at] != '"') {
                Fail("expected a key");
            }
            std::string key = StringToken();
            Expect(':');
            // A repeated key is kept twice; Find answers with the last, as a map would.
            object.members.push_back({std::move(key), Value(depth)});
            SkipSpace();
            if (_at < _text.size() && _text[_at] == ',') {
                ++_at;
                continue;
            }
            Expect('}');
            return object;
        }
    }

    JsonValue ArrayValue(std::size_t depth) {
        ++_at;
        JsonValue array = JsonValue::Array();
        SkipSpace();
        if (_at < _text.size() && _text[_at] == ']') {
            ++_at;
            return array;
        }
        while (true) {
            array.items.push_back(Value(depth));
            SkipSpace();
            if (_at < _text.size() && _text[_at] == ',') {
                ++_at;
                continue;
            }
            Expect(']');
            return array;
        }
    }

    JsonValue NumberToken() {
        const std::size_t end = NumberEnd(_text, _at);
        if (end == _at) {
            Fail("unexpected character");
        }
        const std::string_view token = _text.substr(_at, end - _at);
        const std::optional<double> value = ParseDecimal(token);
        if (!value) {
            Fail("number out of range");
        }
        _at = end;
        return JsonValue::Literal(*value, std::string(token));
    }

    std::uint32_t HexQuad() {
        if (_at + 4 > _text.size()) {
            Fail("short \\u escape");
        }
        std::uint32_t point = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = _text[_at++];
            point <<= 4;
            if (IsDigit(c)) {
                point |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                point |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                point |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                Fail("bad \\u escape");
            }
        }
        return point;
    }

    std::uint32_t CodePoint() {
        const std::uint32_t first = HexQuad();
        if (first >= 0xDC00 && first <= 0xDFFF) {
            Fail("lone low surrogate");
        }
        if (first < 0xD800 || first > 0xDBFF) {
            return first;
        }
        if (!Consume("\\u")) {
            Fail("lone high surrogate");
        }
        const std::uint32_t second = HexQuad();
        if (second < 0xDC00 || second > 0xDFFF) {
            Fail("lone high surrogate");
        }
        return 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
    }

    std::string StringToken() {
        ++_at;
        std::string content;
        while (true) {
            if (_at >= _text.size()) {
                Fail("unterminated string");
            }
            const char c = _text[_at++];
            if (c == '"') {
                return content;
            }
            if (static_cast<unsigned char>(c) < 0x20) {
                Fail("control character in a string");
            }
            if (c != '\\') {
                content += c;
                continue;
            }
            if (_at >= _text.size()) {
                Fail("unterminated string");
            }
            switch (_text[_at++]) {
                case '"':
                    content += '"';
                    break;
                case '\\':
                    content += '\\';
                    break;
                case '/':
                    content += '/';
                    break;
                case 'b':
                    content += '\b';
                    break;
                case 'f':
                    content += '\f';
                    break;
                case 'n':
                    content += '\n';
                    break;
                case 'r':
                    content += '\r';
                    break;
                case 't':
                    content += '\t';
                    break;
                case 'u':
                    AppendUtf8(CodePoint(), content);
                    break;
                default:
                    --_at;
                    Fail("bad escape");
            }
        }
    }

    std::string_view _text;
    std::size_t _at = 0;
};

bool EqualsIgnoringCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != lower[i]) {
            return false;
        }
    }
    return true;
}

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
    return Reader(text).Document();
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
