#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Brennock::JsonSS {

// The whole content of a file; no value when nothing is at the path. Any other failure to read
// it throws std::system_error.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file at `path` with `contents` so that a crash or power loss at any moment
// leaves either the old file or the new one: a temporary file beside it is written and synced,
// then renamed over it. (The folder is not synced: after a power loss the rename may be lost,
// which leaves the old file.) The file gets `mode`. Throws std::system_error on failure,
// leaving the old file as it was.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode = 0600);

}  // namespace Brennock::JsonSS
