#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vitrok::App {

// Where the game keeps its files: the persistent data folder (save files) and the application's
// own data folder (binary stores), which is a folder "data" in the persistent one, as the engine
// has it.
struct DataFolders {
    std::filesystem::path persistent;
    std::filesystem::path data;
};

// This game's preference folder, where saves go when no folder is chosen; empty when the user
// has none.
std::filesystem::path DefaultDataFolder();

// The folders for `chosen`, or for this game's preference folder when nothing was chosen, both
// created when missing. Nothing, with `error` set to one line, when a folder cannot be made.
std::optional<DataFolders> PrepareDataFolders(const std::optional<std::filesystem::path>& chosen,
                                              std::string& error);

}  // namespace Vitrok::App
