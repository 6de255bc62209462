/*
 * Derives the default data folder on each call, so it follows later changes of the persistent
 * folder.
 */
#include "engine/platform/Application.h"

namespace Engine {

std::filesystem::path Application::DataPath() const {
    if (!_dataPath.empty()) {
        return _dataPath;
    }
    return _persistentDataPath / "data";
}

}  // namespace Engine
