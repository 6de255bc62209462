#pragma once

#include <filesystem>
#include <string>

namespace Engine {

// The application's folders and its quit request. Quit and focus hooks are delivered by the
// world (World::Quit, World::SetFocus).
class Application {
public:
    // The writable folder for the application's persistent data (save files).
    const std::filesystem::path& PersistentDataPath() const { return _persistentDataPath; }
    void SetPersistentDataPath(std::filesystem::path path) {
        _persistentDataPath = std::move(path);
    }

    // The application's own data folder; by default a folder "data" inside the persistent one,
    // so that a data folder chosen for a run holds everything the run writes.
    std::filesystem::path DataPath() const;
    void SetDataPath(std::filesystem::path path) { _dataPath = std::move(path); }

    bool QuitRequested() const { return _quitRequested; }

    // A problem the player must act on, already logged with what to do: the program ends with a
    // failure status once it stops, and repeats the first such message last.
    void ReportFailure(std::string message) {
        if (_failure.empty()) {
            _failure = std::move(message);
        }
    }
    const std::string& Failure() const { return _failure; }
    bool IsFocused() const { return _focused; }

private:
    friend class World;

    std::filesystem::path _persistentDataPath = ".";
    std::filesystem::path _dataPath;
    bool _quitRequested = false;
    bool _focused = true;
    std::string _failure;
};

}  // namespace Engine
