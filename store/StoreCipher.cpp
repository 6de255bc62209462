/*
 * Turns text into Base64 of AES-256-CBC cipher text and back. Both directions share RunCipher,
 * which reports a refusal as no value: encrypting turns that into an exception, while decrypting
 * passes it on as an ordinary result for a bad file.
 */
#include "store/StoreCipher.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>

#include "store/Base64.h"

namespace Brennock::JsonSS {

namespace {

constexpr std::size_t kBlockSize = 16;

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

const EVP_CIPHER* Algorithm() {
    return EVP_aes_256_cbc();
}

// Runs the whole input through one cipher operation; no value when OpenSSL refuses it (for a
// decryption, a wrong length or wrong padding).
std::optional<std::string> RunCipher(std::string_view input, const CipherSettings& settings,
                                     bool encrypt) {
    const CipherContext context(EVP_CIPHER_CTX_new());
    if (!context) {
        return std::nullopt;
    }
    const std::vector<unsigned char> key = KeyBytes(Algorithm(), settings.password);
    if (EVP_CipherInit_ex(context.get(), Algorithm(), nullptr, key.data(), settings.iv.data(),
                          encrypt ? 1 : 0) != 1) {
        return std::nullopt;
    }
    // Padding adds 1 to 16 bytes, so one extra block is enough: 20 bytes of text become 32, within
    // the 36 reserved here.
    std::string output(input.size() + kBlockSize, '\0');
    auto* out = reinterpret_cast<unsigned char*>(output.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), out, &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        return std::nullopt;
    }
    int last = 0;
    // Writes the last block after what the update produced. When decrypting, the padding is
    // checked here, so a wrong key usually fails at this step.
    if (EVP_CipherFinal_ex(context.get(), out + written, &last) != 1) {
        return std::nullopt;
    }
    // Cuts the spare room off, leaving the bytes really produced.
    output.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(last));
    return output;
}

}  // namespace

std::vector<unsigned char> KeyBytes(const EVP_CIPHER* algorithm, std::string_view password) {
    const auto length = static_cast<std::size_t>(EVP_CIPHER_get_key_length(algorithm));
    // For a 32-byte key, a 16-character password fills the first half and the rest stays zero.
    // Changing this fitting would make existing files undecryptable.
    std::vector<unsigned char> key(length, 0);
    std::copy_n(password.begin(), std::min(password.size(), length), key.begin());
    return key;
}

std::string EncryptStoreText(std::string_view text, const CipherSettings& settings) {
    const std::optional<std::string> cipherText = RunCipher(text, settings, true);
    if (!cipherText) {
        throw std::runtime_error("the store's cipher failed to encrypt");
    }
    return EncodeBase64(*cipherText);
}

std::optional<std::string> DecryptStoreText(std::string_view fileText,
                                            const CipherSettings& settings) {
    const std::optional<std::string> cipherText = DecodeBase64(fileText);
    // Zero passes the block test, so empty input is refused separately; even an empty text
    // encrypts to one full block.
    if (!cipherText || cipherText->empty() || cipherText->size() % kBlockSize != 0) {
        return std::nullopt;
    }
    return RunCipher(*cipherText, settings, false);
}

}  // namespace Brennock::JsonSS
