/*
 * Turns bytes into padded Base64 and back through OpenSSL, accepting on the way back only the
 * exact text that encoding would give. Decoding checks the shape, decodes, cuts off the bytes that
 * padding stood for, and encodes again to compare.
 */
#include "store/Base64.h"

#include <openssl/evp.h>

#include <cstddef>
#include <limits>

namespace Brennock::JsonSS {

namespace {

bool InAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

std::size_t PaddingOf(std::string_view text) {
    std::size_t padding = 0;
    // Stops at two, the most that valid text has: in "A===" the first "=" is left among the data,
    // and the alphabet check refuses it.
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    return padding;
}

// OpenSSL's decoder counts "=" as data and takes some malformed text, so the shape is checked
// here first.
bool IsWellFormed(std::string_view text) {
    if (text.size() % 4 != 0) {
        return false;
    }
    const std::size_t data = text.size() - PaddingOf(text);
    for (std::size_t i = 0; i < data; ++i) {
        if (!InAlphabet(text[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EncodeBase64(std::string_view bytes) {
    if (bytes.empty()) {
        return {};
    }
    // Every started group of 3 bytes takes 4 characters, and EVP_EncodeBlock adds a closing NUL: 4
    // bytes need 4 * 2 + 1 = 9. The resize below drops the NUL.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (!IsWellFormed(text) ||
        text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    if (text.empty()) {
        return std::string();
    }
    std::string bytes(text.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(text.data()),
                                        static_cast<int>(text.size()));
    if (decoded < 0) {
        return std::nullopt;
    }
    // The decoder returns 3 bytes for every 4 characters, padding included: "QUI=" gives 3, less 1
    // for its "=", which leaves "AB".
    bytes.resize(static_cast<std::size_t>(decoded) - PaddingOf(text));
    // Non-zero bits after the last full byte ("QR==") decode like "QQ==": only the canonical
    // text of the bytes is accepted.
    if (EncodeBase64(bytes) != text) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace Brennock::JsonSS
