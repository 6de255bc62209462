/*
 * Picks the folder for the save files, the chosen one or else SDL's preference folder, and makes
 * it and its "data" subfolder on disk; a failure to find or make one comes back as an empty result
 * and a line of text.
 */
#include "app/DataFolders.h"

#include <SDL.h>

#include <memory>
#include <system_error>

namespace Vitrok::App {

namespace {

std::optional<std::filesystem::path> PreferenceFolder(std::string& error) {
    // SDL allocates this string, so the pointer frees it with SDL_free on either return.
    const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath("", "vitrok"), SDL_free);
    if (!path) {
        error = std::string("no preference folder for the save files: ") + SDL_GetError();
        return std::nullopt;
    }
    return std::filesystem::path(path.get());
}

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The second test catches a plain file of that name where create_directories reported no
    // error.
    if (failure || !std::filesystem::is_directory(folder)) {
        error = "cannot make the data folder '" + folder.string() +
                "': " + (failure ? failure.message() : std::string("a file is in the way"));
        return false;
    }
    return true;
}

}  // namespace

std::filesystem::path DefaultDataFolder() {
    std::string ignored;
    return PreferenceFolder(ignored).value_or(std::filesystem::path());
}

std::optional<DataFolders> PrepareDataFolders(const std::optional<std::filesystem::path>& chosen,
                                              std::string& error) {
    const std::optional<std::filesystem::path> persistent =
        chosen ? chosen : PreferenceFolder(error);
    // Empty only when nothing was chosen and SDL had no folder; `error` is then already set.
    if (!persistent) {
        return std::nullopt;
    }
    DataFolders folders{*persistent, *persistent / "data"};
    if (!MakeFolder(folders.persistent, error) || !MakeFolder(folders.data, error)) {
        return std::nullopt;
    }
    return folders;
}

}  // namespace Vitrok::App
