#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/Json.h"
#include "store/StoreCipher.h"
#include "store/StoreFile.h"
#include "store/StoreSettings.h"

#include "engine/Error.h"

namespace Engine {
class Component;
class FieldDescription;
class World;
}  // namespace Engine

namespace Brennock::JsonSS {

// The JSON field store: the public fields marked Saveable of every component of a scene
// object, saved as one encrypted text under an identifier and put back from it. Values are
// written straight into the fields: no setter runs and no event is raised. Static members
// only; it keeps nothing between calls. Each world has its own cipher settings and folder
// (StoreSettings.h): an operation uses those of the world of the component it is given.
//
// An identifier must be a plain file name (not empty, ".", "..", nor holding "/", "\" or a
// NUL): any other is refused with a logged error and nothing is read or written.
//
// A store file that could not be read is never overwritten: whatever keeps it from being read
// (it is not a regular file, too large, unreadable, not Base64 of whole cipher blocks that
// decrypt with this folder's key, a text without a segment of the object loaded, or a segment
// whose values cannot be read), the load that finds it logs it ("Datafile is corrupted!" when
// it cannot be decoded) and moves it aside with a time stamp (DamagedFiles.h), logging where;
// what could be read is loaded all the same. A save that finds such a file moves it aside
// before it writes, and is refused when it cannot. Each file loads and fails on its own.
class JsonSS {
public:
    JsonSS() = delete;

    // ---- Cipher settings --------------------------------------------------------------

    // Sets the two settings every file of the world is written and read with. Unless set, they
    // come from the key file of the world's persistent data folder (StoreSettings.h); an
    // operation that finds it unusable throws StoreUnavailable without touching a save file.
    static void SetCipherSettings(Engine::World& world, std::string crypt_password,
                                  std::array<std::uint8_t, 16> crypt_iv);
    // Forgets the world's settings, so that the next use reads the key file again.
    static void ForgetCipherSettings(Engine::World& world);

    // ---- Saving and loading -----------------------------------------------------------

    // Writes the object text of the scene object carrying `component` under `ID`.
    static void SaveSceneObject(const std::string& ID, Engine::Component& component);
    // Writes the array text of the scene objects carrying the components, in order, in the
    // world's folder.
    static void SaveSceneObjects(Engine::World& world, const std::string& ID,
                                 const std::vector<Engine::Component*>& array);
    // Puts the text stored under `ID` back into the scene object carrying `component`; a missing or
    // unreadable file, or one without a segment of its components, changes nothing and runs no
    // OnLoad. Throws only when the key file cannot be used.
    static void LoadSceneObject(const std::string& ID, Engine::Component& component);
    // The same with the object text given; an empty text does nothing.
    static void LoadSceneObject(Engine::Component& component, const std::string& json);
    // Puts item i of the row stored under `ID` in the world's folder back into the scene object
    // of array[i], while both exist.
    static void LoadSceneObjects(Engine::World& world, const std::string& ID,
                                 const std::vector<Engine::Component*>& array);
    // The item texts of the row stored under `ID` in the world's folder, in stored order.
    static std::vector<std::string> LoadArray(Engine::World& world, const std::string& ID);

    // The object text: for each component in order, its full type name, ":|", its JSON object
    // and "|". Runs every OnSave of the scene object first.
    static std::string GetObjectJson(Engine::Component& component);

    // ---- Files ------------------------------------------------------------------------

    // The world's persistent data folder + "/" + ID + ".data".
    static std::filesystem::path FilePath(Engine::World& world, const std::string& ID);
    // Encrypts `json` with the world's settings and replaces the file at `path` atomically; a
    // failure throws. A file there that cannot be decoded is moved aside first (the text is not
    // checked for segments).
    static void Encrypt(Engine::World& world, const std::filesystem::path& path,
                        const std::string& json);
    // The text stored at `path`; the empty text when there is no file, or (logging "Datafile
    // is corrupted!" in the world's log) when it cannot be read or decoded, in which case it is
    // moved aside.
    static std::string Decrypt(Engine::World& world, const std::filesystem::path& path);
    // The password's UTF-8 bytes fitted to the algorithm's key length.
    static std::vector<unsigned char> ConvertToKeyBytes(const EVP_CIPHER* algorithm,
                                                        std::string_view password);

    // Whether a store identifier is a plain file name: not empty, not "." or "..", and without
    // a path separator or a NUL, so that it can name nothing outside the store's folder.
    static bool IsPlainIdentifier(std::string_view ID);

private:
    static const CipherSettings& Settings(Engine::World& world);

    // A store that could not be read is never overwritten. A load that finds one logs it and
    // moves it aside (or, failing that, leaves it where no save replaces it); a save that finds
    // one moves it aside first, and is refused when it cannot.
    static void ReportDamaged(Engine::World& world, const std::filesystem::path& path,
                              const std::string& problem, bool undecodable);
    static void KeepUnreadable(Engine::World& world, const std::filesystem::path& path,
                               const StoredText& stored);
    // Replaces the file with the text; with `object`, a file that holds no segment of its
    // components counts as one that could not be read.
    static void WriteStoreText(Engine::World& world, const std::filesystem::path& path,
                               const std::string& text, const Engine::Component* object);

    static bool CheckIdentifier(Engine::World& world, const std::string& ID);
    static std::string LoadObjectJson(Engine::World& world, const std::string& ID);

    static JsonValue GetFieldsJson(Engine::Component& component);
    // Puts a text back as LoadSceneObject does; false when a value that is there could not be
    // read (a segment that is not JSON, a value of the wrong form), which the warnings name. A
    // missing key is no damage: a newer version may have added it.
    static bool PutBack(Engine::Component& component, const std::string& json);
    static bool PassValuesToFields(Engine::Component& component, const std::string& json);
    static bool SetFieldValue(Engine::Component& component, const JsonValue* node,
                              const Engine::FieldDescription& field);
    static bool SetArrayFieldValue(Engine::Component& component, const JsonValue* node,
                                   const Engine::FieldDescription& field);
};

}  // namespace Brennock::JsonSS
