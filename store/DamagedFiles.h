#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Brennock::JsonSS {

// A file that could not be read is never overwritten: it is moved aside, under its own name
// followed by ".damaged-" and the time it was found ("ldata.data.damaged-20240501-120000"), so
// that nothing a player may still want is lost, and a new file can take its place.

// How many moved-aside copies of one file are kept; older ones are removed.
inline constexpr std::size_t kKeptDamagedCopies = 3;

// Moves the file (or the link, FIFO or whatever else is there) at `path` aside, with the time
// stamp "YYYYMMDD-HHMMSS", and removes the oldest copies beyond kKeptDamagedCopies. Returns
// where it went. Throws std::system_error when it cannot be moved; it is then where it was.
std::filesystem::path SetAside(const std::filesystem::path& path, std::string_view stamp);
// The same, stamped with the present local time.
std::filesystem::path SetAside(const std::filesystem::path& path);

// "YYYYMMDD-HHMMSS" of the present local time.
std::string LocalTimeStamp();

// The moved-aside copies of the file at `path`, oldest first.
std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& path);

}  // namespace Brennock::JsonSS
