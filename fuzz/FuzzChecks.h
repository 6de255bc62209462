#pragma once

#include <string>
#include <string_view>

namespace Brennock::JsonSS::Fuzz {

// Each check runs one input through a layer of the store's decoders and returns what went
// wrong, or the empty text. Crashes, sanitizer reports and hangs are findings too; the fuzz
// targets abort on a non-empty result, and the corpus replay test reports it.

// A decrypted store text: segment search, row splitting, the JSON reader and writer, the
// lone-token reader, the text conversions and the date-and-time form.
std::string CheckDecryptedText(std::string_view text);

// A store file's text: strict Base64 and the cipher, which must only accept what they would
// write themselves.
std::string CheckStoreFile(std::string_view fileText);

}  // namespace Brennock::JsonSS::Fuzz
