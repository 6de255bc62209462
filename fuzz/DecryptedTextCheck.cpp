/*
 * Feeds arbitrary bytes through the store's text decoders and reports the first broken rule as a
 * message. The bytes are first repaired into UTF-8; that text is then searched for named segments,
 * split into rows, read as one JSON document and tried as a lone token. Extracted segments and the
 * whole text share the same JSON round trip, which also runs the text conversions. Refusals by the
 * expected exception types are normal for input; other exceptions leave the check.
 */
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/FuzzChecks.h"
#include "store/DateTimeBinary.h"
#include "store/Json.h"
#include "store/StoreText.h"
#include "store/TextForms.h"
#include "store/Utf8.h"

namespace Brennock::JsonSS::Fuzz {

namespace {

// Every conversion a load may try on a member's text: each either gives a value or throws
// ConversionError.
void ConvertAllWays(const std::string& text) {
    // Only ConversionError is swallowed, so a conversion that fails in another way still surfaces.
    const auto attempt = [](auto&& convert) {
        try {
            convert();
        } catch (const ConversionError&) {
        }
    };
    attempt([&] { ParseSigned(text, 32, "int32"); });
    attempt([&] { ParseSigned(text, 8, "int8"); });
    attempt([&] { ParseUnsigned(text, 8, "uint8"); });
    attempt([&] { ParseUnsigned(text, 64, "uint64"); });
    attempt([&] { ParseFloating(text, 32, "float32"); });
    attempt([&] { ParseFloating(text, 64, "float64"); });
    attempt([&] { ParseBool(text); });
    attempt([&] { ParseChar(text); });
    // Both steps share one attempt, so FromBinary is reached only by texts that parse as a signed
    // 64-bit number.
    attempt([&] { FromBinary(ParseSigned(text, 64, "DateTime")); });
}

std::string TextOf(const JsonValue& node) {
    switch (node.kind) {
        case JsonValue::Kind::String:
            return node.text;
        case JsonValue::Kind::Number:
            return FormatJsonNumber(node.number);
        case JsonValue::Kind::Bool:
            return FormatBool(node.boolean);
        // Other kinds give the empty text, which still goes through the conversions as an edge
        // case.
        default:
            return {};
    }
}

// What the reader accepts, the writer writes in a form the reader reads back to the same text.
std::string CheckJson(std::string_view json) {
    JsonValue value;
    try {
        value = ReadJson(json);
    } catch (const JsonError&) {
        return {};
    }
    const std::string written = WriteJson(value);
    try {
        // The comparison starts from the writer's own text, not the input, because equal JSON may
        // be spaced differently.
        if (WriteJson(ReadJson(written)) != written) {
            return "the writer's text does not read back to itself: " + written;
        }
    } catch (const JsonError& error) {
        return std::string("the reader refuses the writer's text: ") + error.what();
    }
    for (const JsonMember& member : value.members) {
        ConvertAllWays(TextOf(member.value));
        for (const JsonValue& item : member.value.items) {
            ConvertAllWays(TextOf(item));
        }
    }
    return {};
}

std::string CheckSegments(std::string_view text) {
    std::vector<std::string> names = {"Vitrok.PlayerStats", "Vitrok.Settings", "Inventory"};
    const std::size_t colon = text.find(':');
    // The input can supply a segment name itself: "Shop:{}" adds "Shop" to the fixed names. The
    // limit keeps such names to 63 bytes.
    if (colon != std::string_view::npos && colon < 64) {
        names.emplace_back(text.substr(0, colon));
    }
    for (const std::string& name : names) {
        const std::string json = ExtractJsonTo(name, text);
        if (!json.empty() && (json.front() != '{' || json.back() != '}')) {
            return "an extracted object is not framed by braces: " + json;
        }
        if (std::string problem = CheckJson(json); !problem.empty()) {
            return problem;
        }
    }
    for (const std::string& item : SplitArrayText(text)) {
        // The size test comes first because front and back must not be called on an empty string.
        if (item.size() < 2 || item.front() != '{' || item.back() != '}') {
            return "a row item is not framed by braces: " + item;
        }
    }
    return {};
}

}  // namespace

std::string CheckDecryptedText(std::string_view bytes) {
    const std::string text = RepairUtf8(bytes);
    // Repairing must settle in one pass: well-formed text has nothing left to change.
    if (RepairUtf8(text) != text) {
        return "repaired text is not well-formed UTF-8";
    }
    if (std::string problem = CheckSegments(text); !problem.empty()) {
        return problem;
    }
    if (std::string problem = CheckJson(text); !problem.empty()) {
        return problem;
    }
    if (const std::optional<JsonValue> token = ReadLoneToken(text)) {
        const std::string written = WriteJson(*token);
        try {
            // The parsed value is dropped; only a refusal matters here.
            ReadJson(written);
        } catch (const JsonError& error) {
            return std::string("a lone token is written as text the reader refuses: ") +
                   error.what();
        }
    }
    return {};
}

}  // namespace Brennock::JsonSS::Fuzz
