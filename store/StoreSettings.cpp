/*
 * Decides which cipher settings a world's store uses and remembers the answer. Cipher is the way
 * in: settings given to Set win, then the answer cached for the present folder; otherwise
 * OpenKeyFile reads the key file or, once SetAsideStoresWithoutKey has moved old saves out of the
 * way, makes one. A key file failure is cached like a success, so it is reported once and later
 * calls merely throw. Set and Forget both clear that cache.
 */
#include "store/StoreSettings.h"

#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/World.h"
#include "store/DamagedFiles.h"
#include "store/StoreFile.h"
#include "store/StoreKey.h"

namespace Brennock::JsonSS {

StoreSettings& StoreSettings::Of(Engine::World& world) {
    return world.Extension<StoreSettings>();
}

void StoreSettings::Set(CipherSettings settings) {
    _cipher = std::move(settings);
    _set = true;
    _keyFolder.reset();
    _keyFileBroken = false;
}

void StoreSettings::Forget() {
    _cipher = {};
    _set = false;
    // With no folder remembered, the next Cipher call cannot match its cache, so even a key file
    // found broken before is tried again.
    _keyFolder.reset();
    _keyFileBroken = false;
}

// The reference is to the member itself: a later Set, Forget or call for another folder changes
// what it shows.
const CipherSettings& StoreSettings::Cipher() {
    if (_set) {
        return _cipher;
    }
    const std::filesystem::path folder = _world.GetApplication().PersistentDataPath();
    if (_keyFolder == folder) {
        if (_keyFileBroken) {
            throw StoreUnavailable(
                "The store is disabled: its key file cannot be used (see the first error)");
        }
        return _cipher;
    }
    // Noted before the attempt, so that a key file failure also counts as this folder's answer and
    // is not logged again on each use.
    _keyFolder = folder;
    try {
        _cipher = OpenKeyFile(folder);
        _keyFileBroken = false;
    } catch (const KeyFileError& error) {
        _cipher = {};
        _keyFileBroken = true;
        _world.GetLog().Error(error.what());
        _world.GetApplication().ReportFailure(error.what());
        // Going on would write saves the player could never read back.
        _world.Quit();
        throw StoreUnavailable(error.what());
    }
    return _cipher;
}

CipherSettings StoreSettings::OpenKeyFile(const std::filesystem::path& folder) {
    const std::filesystem::path keyPath = folder / kKeyFileName;
    if (std::optional<CipherSettings> settings = ReadKeyFile(keyPath)) {
        return *settings;
    }
    // Must come before the new key file exists: a later start that found a key would not look for
    // old saves, and they would stay beside a key that cannot read them.
    SetAsideStoresWithoutKey(folder, keyPath);
    try {
        return CreateKeyFile(keyPath);
    } catch (const std::system_error& error) {
        // Turned into a KeyFileError because that is the type Cipher catches to disable the store.
        throw KeyFileError("The store's key file '" + keyPath.string() +
                           "' cannot be made: " + error.what() +
                           ". Make the data folder writable; nothing can be saved until then.");
    }
}

void StoreSettings::SetAsideStoresWithoutKey(const std::filesystem::path& folder,
                                             const std::filesystem::path& keyPath) {
    std::error_code error;
    // Gathered first and moved afterwards, since renaming entries while a directory is being
    // walked leaves it open what the iterator returns.
    std::vector<std::filesystem::path> stores;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == kStoreFileExtension && !entry.is_directory(error)) {
            stores.push_back(entry.path());
        }
    }
    for (const std::filesystem::path& store : stores) {
        const std::string found = "The store's key file '" + keyPath.string() +
                                  "' is missing, but the save file '" + store.string() +
                                  "' is there: it was written with that key and cannot be read "
                                  "without it. ";
        try {
            const std::filesystem::path aside = SetAside(store);
            _world.GetLog().Error(found + "It was moved to '" + aside.string() +
                                  "' and a new key file is made; to use it again, put the old "
                                  "key file back and rename the save file to its old name.");
        } catch (const std::system_error& failure) {
            throw KeyFileError(found + "It cannot be moved aside (" + failure.what() +
                               "), so no new key file is made. Put the old key file back.");
        }
    }
}

}  // namespace Brennock::JsonSS
