/*
 * Checks that Base64 and the store cipher accept only the exact text they would write, then that
 * the input survives encryption as plain text. Fixed settings keep a failing input repeatable.
 */
#include <optional>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "store/Base64.h"
#include "store/StoreCipher.h"

namespace Brennock::JsonSS::Fuzz {

namespace {

CipherSettings FuzzSettings() {
    CipherSettings settings;
    settings.password = "Fuzz0Settings123";
    for (std::size_t i = 0; i < settings.iv.size(); ++i) {
        settings.iv[i] = static_cast<std::uint8_t>(i * 17 + 3);
    }
    return settings;
}

}  // namespace

std::string CheckStoreFile(std::string_view fileText) {
    static const CipherSettings settings = FuzzSettings();
    if (const std::optional<std::string> bytes = DecodeBase64(fileText)) {
        // Base64 can spell the same bytes in several ways: "QQ==" and "QR==" differ only in unused
        // bits. Encoding again exposes an accepted variant.
        if (EncodeBase64(*bytes) != fileText) {
            return "Base64 accepted a text it would not write";
        }
    }
    if (const std::optional<std::string> plain = DecryptStoreText(fileText, settings)) {
        if (EncryptStoreText(*plain, settings) != fileText) {
            return "the cipher accepted a file it would not write";
        }
    }
    // And every byte string survives the way there and back.
    const std::string written = EncryptStoreText(fileText, settings);
    // This runs even when the input was refused above, so arbitrary bytes exercise the cipher too.
    const std::optional<std::string> back = DecryptStoreText(written, settings);
    if (!back || *back != fileText) {
        return "a text did not survive encryption and decryption";
    }
    return {};
}

}  // namespace Brennock::JsonSS::Fuzz
