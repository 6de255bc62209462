#pragma once

#include <string>
#include <string_view>

namespace Brennock::JsonSS {

// The bytes read as UTF-8: every byte that does not belong to a well-formed sequence (overlong
// forms and surrogates included) becomes U+FFFD, as a text decoder gives it.
std::string RepairUtf8(std::string_view bytes);

}  // namespace Brennock::JsonSS
