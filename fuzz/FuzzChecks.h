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

// A key file's text, parsed and read from a real file: only what a key file is written as is
// accepted, a refusal never shows the content, and both ways agree.
std::string CheckKeyFile(std::string_view text);

// A decrypted store text loaded into the game's own components (the player record and the
// settings, through the field values and the structure codec): a load never throws, and what it
// leaves is saved as a text the store reads back without a warning.
std::string CheckLoadedText(std::string_view text);

}  // namespace Brennock::JsonSS::Fuzz
