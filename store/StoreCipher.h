#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brennock::JsonSS {

// The two settings every store file is written and read with.
struct CipherSettings {
    std::string password;               // 16 ASCII letters and digits
    std::array<std::uint8_t, 16> iv{};  // initialization vector
};

// The password's bytes fitted to the cipher's key length: taken as they are when the length
// matches, otherwise copied into the start of a zero-filled key (and cut when longer).
std::vector<unsigned char> KeyBytes(const EVP_CIPHER* algorithm, std::string_view password);

// AES-256-CBC with PKCS#7 padding, then Base64: n bytes give 16 * (n / 16 + 1) bytes of cipher
// text. The same settings and text always give the same file text. Throws std::runtime_error
// when the cipher fails.
std::string EncryptStoreText(std::string_view text, const CipherSettings& settings);

// The bytes a file text holds, or no value when it is not canonical Base64, not a whole number
// of blocks, or its padding is wrong after decryption. Never throws for any input.
std::optional<std::string> DecryptStoreText(std::string_view fileText,
                                            const CipherSettings& settings);

}  // namespace Brennock::JsonSS
