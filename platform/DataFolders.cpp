/*
 * Creates the persistent folder and then its data subfolder, turning the first failure into a
 * message for the caller.
 */
#include "platform/DataFolders.h"

#include <system_error>

namespace Vitrok::Platform {

namespace {

bool MakeFolder(const std::filesystem::path& folder, std::string& error) {
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    // The second test catches a path that is still no folder although no error was reported;
    // failure then has no message, so the text supplies one.
    if (failure || !std::filesystem::is_directory(folder)) {
        error = "cannot make the data folder '" + folder.string() +
                "': " + (failure ? failure.message() : std::string("a file is in the way"));
        return false;
    }
    return true;
}

}  // namespace

std::optional<DataFolders> PrepareDataFolders(const std::filesystem::path& persistent,
                                              std::string& error) {
    DataFolders folders{persistent, persistent / "data"};
    // The second folder is tried only once the first exists, so error describes the first failure.
    if (!MakeFolder(folders.persistent, error) || !MakeFolder(folders.data, error)) {
        return std::nullopt;
    }
    return folders;
}

}  // namespace Vitrok::Platform
