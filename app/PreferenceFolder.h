#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Vitrok::App {

// This game's folder among the user's preference folders, as SDL finds it, where saves go when
// no folder is chosen. Nothing, with `error` set to one line, when the user has none.
std::optional<std::filesystem::path> PreferenceFolder(std::string& error);

// The same folder for the help text; empty when the user has none.
std::filesystem::path DefaultDataFolder();

}  // namespace Vitrok::App
