#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/StoreCipher.h"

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

// A key file is two short lines; anything much larger is not one, and is not read.
inline constexpr std::size_t kMaxKeyFileBytes = 1024;

// The settings in the key file at `path`; no value when nothing is there. KeyFileError, saying
// what to do, when something is there that cannot be read (a FIFO, a device, a link to nothing,
// a file too large or not readable) or does not hold two such lines.
std::optional<CipherSettings> ReadKeyFile(const std::filesystem::path& path);

// Creates the key file at `path` with fresh settings, readable by the owner only. When another
// program made one in the meantime, its settings are read and returned instead. Throws
// std::system_error when it cannot be written, KeyFileError as ReadKeyFile.
CipherSettings CreateKeyFile(const std::filesystem::path& path);

}  // namespace Brennock::JsonSS
