#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "store/StoreKey.h"

namespace Brennock::JsonSS::Fuzz {

namespace {

// A file of this process's own to put each input in, for the reader of real files.
const std::filesystem::path& KeyPath() {
    static const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                              ("vitrok-fuzz-" + std::to_string(getpid()) + ".key");
    return path;
}

const std::string& RefusalOfAnEmptyFile() {
    static const std::string message = [] {
        try {
            ParseKeyFile("", "store.key");
        } catch (const KeyFileError& error) {
            return std::string(error.what());
        }
        return std::string();
    }();
    return message;
}

}  // namespace

std::string CheckKeyFile(std::string_view text) {
    std::optional<CipherSettings> parsed;
    try {
        parsed = ParseKeyFile(text, "store.key");
    } catch (const KeyFileError& error) {
        // The message says what is wrong, never what the file holds: it is the same for every
        // text that is refused.
        if (error.what() != RefusalOfAnEmptyFile()) {
            return std::string("a refusal depends on the key file's content: ") + error.what();
        }
    } catch (const std::exception& error) {
        return std::string("the parser failed with something other than a KeyFileError: ") +
               error.what();
    }
    if (parsed) {
        // Only what a key file is written as, its last line break left out or not.
        const std::string written = KeyFileText(*parsed);
        if (text != written && std::string(text) + "\n" != written) {
            return "a key file was accepted that is not written so: " + written;
        }
    }

    // The same through a real file, as the store reads it.
    {
        std::ofstream file(KeyPath(), std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    std::optional<CipherSettings> read;
    try {
        read = ReadKeyFile(KeyPath());
    } catch (const KeyFileError&) {
    } catch (const std::exception& error) {
        return std::string("the reader failed with something other than a KeyFileError: ") +
               error.what();
    }
    std::error_code ignored;
    std::filesystem::remove(KeyPath(), ignored);
    const bool readable = text.size() <= kMaxKeyFileBytes && parsed;
    if (read.has_value() != readable ||
        (read && (read->password != parsed->password || read->iv != parsed->iv))) {
        return "the file reader and the text parser disagree";
    }
    return {};
}

}  // namespace Brennock::JsonSS::Fuzz
