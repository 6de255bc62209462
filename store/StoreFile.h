#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/StoreCipher.h"

namespace Brennock::JsonSS {

// What a store file's name ends in: the identifier, then this.
inline constexpr std::string_view kStoreFileExtension = ".data";

// No store file is near this size; a larger one is not one of ours, and is not read.
inline constexpr std::size_t kMaxStoreFileBytes = 16u << 20;

// What a store file holds, as a load finds it.
struct StoredText {
    enum class State {
        Missing,  // no file: nothing was ever saved
        Text,     // `text` is what was saved
        Damaged,  // a file is there that cannot be used; `problem` says why
    };

    State state = State::Missing;
    std::string text;
    std::string problem;
    std::string bytes;  // the file as it is on disk, when it holds text

    bool Missing() const { return state == State::Missing; }
    bool Damaged() const { return state == State::Damaged; }
};

// Reads the file at `path` (a regular file of at most kMaxStoreFileBytes, opened without
// blocking) and decrypts it with `settings`. White space around its Base64 line is ignored, as
// an editor may add a line break; anything else that is not canonical Base64 of whole cipher
// blocks with good padding makes it Damaged. Never throws for anything found at the path.
StoredText ReadStoreFile(const std::filesystem::path& path, const CipherSettings& settings);

// The same, where a decrypted text that is not a store text (IsStoreText) is Damaged too: what
// the field store loads and what it may replace.
StoredText ReadStoreTextFile(const std::filesystem::path& path, const CipherSettings& settings);

}  // namespace Brennock::JsonSS
