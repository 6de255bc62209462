/*
 * Reads, checks and makes the small text file that holds the store's password and initialization
 * vector. ReadKeyFile fetches the bytes and hands them to ParseKeyFile, which accepts exactly what
 * KeyFileText writes, give or take the last line break. CreateKeyFile draws settings at random,
 * tries to place them, and falls back to ReadKeyFile when a file is already there, so programs
 * racing for one folder end up with the same settings. Nothing is kept between calls, and a file
 * that is there but cannot be used surfaces as a KeyFileError naming its path.
 */
#include "store/StoreKey.h"

#include <openssl/rand.h>

#include <cstddef>
#include <optional>

#include "store/AtomicFile.h"
#include "store/RegularFile.h"

namespace Brennock::JsonSS {

namespace {

constexpr std::string_view kPasswordAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kPasswordLength = 16;
constexpr std::string_view kHexDigits = "0123456789abcdef";

bool IsAlphanumeric(char c) {
    return kPasswordAlphabet.find(c) != std::string_view::npos;
}

// Callers ask for 1 or 16 bytes, so the narrowing to the int that RAND_bytes takes loses nothing.
// It returns 1 only on success; after any other result the bytes may not have been filled, and no
// key may be made of them.
void RandomBytes(unsigned char* bytes, std::size_t count) {
    if (RAND_bytes(bytes, static_cast<int>(count)) != 1) {
        throw KeyFileError("OpenSSL's random generator failed: no key file could be made");
    }
}

std::optional<std::array<std::uint8_t, 16>> ParseIv(std::string_view hex) {
    std::array<std::uint8_t, 16> iv{};
    // The length is settled first, so hex[2 * i + 1] stays in range below, and a third line or a
    // stray carriage return is refused as well.
    if (hex.size() != 2 * iv.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < iv.size(); ++i) {
        const std::size_t high = kHexDigits.find(hex[2 * i]);
        const std::size_t low = kHexDigits.find(hex[2 * i + 1]);
        if (high == std::string_view::npos || low == std::string_view::npos) {
            return std::nullopt;
        }
        iv[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return iv;
}

[[noreturn]] void Malformed(const std::filesystem::path& path) {
    throw KeyFileError("The store's key file '" + path.string() +
                       "' must hold two lines: a password of 16 letters and digits, then the "
                       "initialization vector as 32 lower-case hexadecimal digits. Restore it "
                       "from a backup, or remove it to start afresh (the save files are then "
                       "moved aside, not lost). No save file was read or written.");
}

[[noreturn]] void Unreadable(const std::filesystem::path& path, const std::string& problem) {
    throw KeyFileError("The store's key file '" + path.string() + "' cannot be read: " + problem +
                       ". Put the key file that was made with the save files back in its place "
                       "as a regular file readable by this user. No save file was read or "
                       "written.");
}

}  // namespace

bool IsValidPassword(std::string_view password) {
    if (password.size() != kPasswordLength) {
        return false;
    }
    for (const char c : password) {
        if (!IsAlphanumeric(c)) {
            return false;
        }
    }
    return true;
}

std::string KeyFileText(const CipherSettings& settings) {
    std::string text = settings.password + "\n";
    for (const std::uint8_t byte : settings.iv) {
        text += kHexDigits[byte >> 4];
        text += kHexDigits[byte & 0xF];
    }
    text += "\n";
    return text;
}

CipherSettings ParseKeyFile(std::string_view text, const std::filesystem::path& path) {
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    // With the one trailing break gone, another must still be found between the two lines: a file
    // with the password alone fails here, whether or not it ends in a line break.
    const std::size_t lineBreak = text.find('\n');
    if (lineBreak == std::string_view::npos) {
        Malformed(path);
    }
    const std::string_view password = text.substr(0, lineBreak);
    const std::optional<std::array<std::uint8_t, 16>> iv = ParseIv(text.substr(lineBreak + 1));
    if (!IsValidPassword(password) || !iv) {
        Malformed(path);
    }
    return {std::string(password), *iv};
}

CipherSettings GenerateCipherSettings() {
    CipherSettings settings;
    // Rejection sampling keeps every letter and digit equally likely.
    const std::size_t limit = 256 - 256 % kPasswordAlphabet.size();
    // With 62 characters the limit is 256 - 8 = 248, four full rounds: byte 200 picks index 14,
    // 'O', while 248 to 255 are drawn again, since they would favour 'A' to 'H'.
    while (settings.password.size() < kPasswordLength) {
        unsigned char byte = 0;
        RandomBytes(&byte, 1);
        if (byte < limit) {
            settings.password += kPasswordAlphabet[byte % kPasswordAlphabet.size()];
        }
    }
    RandomBytes(settings.iv.data(), settings.iv.size());
    return settings;
}

std::optional<CipherSettings> ReadKeyFile(const std::filesystem::path& path) {
    const FileContents file = ReadRegularFile(path, kMaxKeyFileBytes);
    if (file.Missing()) {
        return std::nullopt;
    }
    // Kept apart from a missing file: returning no value here would let the caller make a new key
    // although the old one may still be there.
    if (file.Unreadable()) {
        Unreadable(path, file.problem);
    }
    return ParseKeyFile(file.bytes, path);
}

CipherSettings CreateKeyFile(const std::filesystem::path& path) {
    const CipherSettings settings = GenerateCipherSettings();
    if (CreateFileAtomically(path, KeyFileText(settings), 0600)) {
        return settings;
    }
    // A file was already there, so the settings drawn above are dropped: saves written with them
    // could not be read with the key on disk.
    if (std::optional<CipherSettings> theirs = ReadKeyFile(path)) {
        return *theirs;
    }
    // Made and removed again in the meantime: no program keeps to the folder lock.
    throw KeyFileError("The store's key file '" + path.string() +
                       "' came and went while it was made: is another program using the data "
                       "folder? No save file was read or written.");
}

}  // namespace Brennock::JsonSS
