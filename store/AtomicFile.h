#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace Brennock::JsonSS {

// Replaces the file at `path` with `contents` so that a crash or power loss at any moment
// leaves either the old file or the new one: a temporary file of a name no other writer uses is
// written and synced beside it, renamed over it, and the folder is synced so that the rename
// lasts. The file gets `mode`. Throws std::system_error on failure, leaving the old file as it
// was and no temporary file behind.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         mode_t mode = 0600);

// The same, but only when nothing is at `path`: false, and nothing written, when something is
// there already (made by another program in the meantime, say).
bool CreateFileAtomically(const std::filesystem::path& path, std::string_view contents,
                          mode_t mode = 0600);

// Makes a rename or removal in `folder` last through a power loss. Throws std::system_error,
// except where the file system cannot sync a folder at all.
void SyncFolder(const std::filesystem::path& folder);

// Whether a file name is that of a temporary file the writers above make.
bool IsTemporaryFileName(std::string_view name);
// Removes the temporary files that writers killed in the middle of a write left in `folder`.
// Only safe while no other program writes there (see FolderLock). Failures are ignored.
void RemoveLeftoverTemporaryFiles(const std::filesystem::path& folder);

}  // namespace Brennock::JsonSS
