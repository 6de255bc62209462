#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Brennock::JsonSS {

// Standard one-line Base64 (A-Z, a-z, 0-9, "+", "/", "=" padding), no line breaks.
std::string EncodeBase64(std::string_view bytes);

// Decodes only canonical text: a length that is a multiple of 4, "=" only as the last one or two
// characters, every other character in the alphabet, and unused bits zero. Anything else, white
// space included, gives no value.
std::optional<std::string> DecodeBase64(std::string_view text);

}  // namespace Brennock::JsonSS
