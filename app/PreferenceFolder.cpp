/*
 * Asks SDL for the folder and reports failure with SDL's own error text.
 */
#include "app/PreferenceFolder.h"

#include <SDL.h>

#include <memory>

namespace Vitrok::App {

std::optional<std::filesystem::path> PreferenceFolder(std::string& error) {
    // SDL leaves this string to the caller to free; the returned path copies it first.
    const std::unique_ptr<char, decltype(&SDL_free)> path(SDL_GetPrefPath("", "vitrok"), SDL_free);
    if (!path) {
        error = std::string("no preference folder for the save files: ") + SDL_GetError();
        return std::nullopt;
    }
    return std::filesystem::path(path.get());
}

std::filesystem::path DefaultDataFolder() {
    std::string ignored;
    return PreferenceFolder(ignored).value_or(std::filesystem::path());
}

}  // namespace Vitrok::App
