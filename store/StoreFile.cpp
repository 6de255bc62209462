/*
 * Reads a store file in stages: raw bytes, trimmed Base64, decrypted bytes, repaired UTF-8. A
 * failure at any stage becomes a Damaged result with its reason, and an absent file stays Missing,
 * so callers look at the state before using the text.
 */
#include "store/StoreFile.h"

#include <optional>
#include <string_view>
#include <utility>

#include "store/RegularFile.h"
#include "store/StoreText.h"
#include "store/Utf8.h"

namespace Brennock::JsonSS {

namespace {

constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::string_view::npos) {
        return {};
    }
    // For " QUJD\n" the first kept index is 1 and the last is 4, so the length is 4 + 1 - 1 = 4.
    return text.substr(first, text.find_last_not_of(kWhiteSpace) + 1 - first);
}

StoredText Damaged(std::string problem) {
    StoredText stored;
    stored.state = StoredText::State::Damaged;
    stored.problem = std::move(problem);
    return stored;
}

}  // namespace

StoredText ReadStoreFile(const std::filesystem::path& path, const CipherSettings& settings) {
    const FileContents file = ReadRegularFile(path, kMaxStoreFileBytes);
    if (file.Missing()) {
        return {};
    }
    if (file.Unreadable()) {
        return Damaged(file.problem);
    }
    const std::optional<std::string> bytes = DecryptStoreText(Trimmed(file.bytes), settings);
    if (!bytes) {
        return Damaged(
            "it is not Base64 of whole cipher blocks that decrypt with this folder's key");
    }
    StoredText stored;
    stored.state = StoredText::State::Text;
    stored.text = RepairUtf8(*bytes);
    stored.bytes = file.bytes;
    return stored;
}

StoredText ReadStoreTextFile(const std::filesystem::path& path, const CipherSettings& settings) {
    StoredText stored = ReadStoreFile(path, settings);
    // A wrong key can yield valid padding by chance, so successful decryption alone does not prove
    // the text is a store. Missing and Damaged results pass through unchanged.
    if (stored.state == StoredText::State::Text && !IsStoreText(stored.text)) {
        return Damaged(
            "it decrypts to text without a store segment: it was written with another key, or "
            "is damaged");
    }
    return stored;
}

}  // namespace Brennock::JsonSS
