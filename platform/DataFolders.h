#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vitrok::Platform {

// Where the game keeps its files: the persistent data folder (save files) and the application's
// own data folder (binary stores), which is a folder "data" in the persistent one, as the engine
// has it.
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path data;
};

// The folders in `persistent`, both created when missing. Nothing, with `error` set to one line,
// when a folder cannot be made.
std::optional<DataFolders> PrepareDataFolders(const std::filesystem::path& persistent,
                                              std::string& error);

}  // namespace Vitrok::Platform
