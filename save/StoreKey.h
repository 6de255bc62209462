#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "save/StoreCipher.h"

namespace Brennock::JsonSS {

// The key file's name in the persistent data folder.
inline constexpr std::string_view kKeyFileName = "store.key";

// A key file that does not hold the two lines it must; the message never shows its content.
class KeyFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// 16 ASCII letters and digits.
bool IsValidPassword(std::string_view password);

// The key file's text: the password, a line break, the initialization vector as 32 lower-case
// hexadecimal digits, a line break.
std::string KeyFileText(const CipherSettings& settings);

// The settings in a key file's text (the last line break may be missing); KeyFileError when
// it is not two such lines.
CipherSettings ParseKeyFile(std::string_view text, const std::filesystem::path& path);

// Fresh settings from OpenSSL's random generator.
CipherSettings GenerateCipherSettings();

// Reads the key file at `path`, or creates it with fresh settings, readable by the owner only,
// when there is none. KeyFileError when it exists but does not hold two such lines.
CipherSettings LoadOrCreateKeyFile(const std::filesystem::path& path);

}  // namespace Brennock::JsonSS
