#pragma once

#include <filesystem>
#include <optional>

#include "engine/Error.h"
#include "engine/scene/WorldExtension.h"
#include "store/StoreCipher.h"

namespace Engine {
class World;
}

namespace Brennock::JsonSS {

// Thrown by every file operation of the store while its key file cannot be used; the reason
// was logged when it was found.
class StoreUnavailable : public Engine::EngineError {
public:
    using Engine::EngineError::EngineError;
};

// The two cipher settings the field store of one world writes and reads every file with. The
// world holds them, so that each world, and each data folder it is given, has its own; they are
// never logged.
//
// Unless set, the first use in a persistent data folder reads them from the key file
// "store.key" there, and creates that file with fresh settings when it is missing; save files
// found without it were written with a lost key, and are moved aside (logged as such) before it
// is made. A key file that cannot be read or does not hold two valid lines logs an error saying
// what to do, reports a failure to the application, asks it to quit, and refuses every file
// operation in that folder (throwing StoreUnavailable) without touching a save file.
class StoreSettings : public Engine::WorldExtension {
public:
    explicit StoreSettings(Engine::World& world) : _world(world) {}

    static StoreSettings& Of(Engine::World& world);

    // Every file of this world is written and read with these from now on, in any folder.
    void Set(CipherSettings settings);
    // Forgets them, so that the next use reads the key file again.
    void Forget();

    // The settings for the world's present persistent data folder; StoreUnavailable when its
    // key file cannot be used.
    const CipherSettings& Cipher();

private:
    // The key file's settings; when there is none, the save files written with the lost key are
    // moved aside and a new key file is made. KeyFileError when it cannot be used.
    CipherSettings OpenKeyFile(const std::filesystem::path& folder);
    void SetAsideStoresWithoutKey(const std::filesystem::path& folder,
                                  const std::filesystem::path& keyPath);

    Engine::World& _world;
    CipherSettings _cipher;
    bool _set = false;
    // The folder whose key file gave _cipher, or was found unusable.
    std::optional<std::filesystem::path> _keyFolder;
    bool _keyFileBroken = false;
};

}  // namespace Brennock::JsonSS
