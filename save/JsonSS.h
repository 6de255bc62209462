#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "save/Json.h"
#include "save/StoreCipher.h"

namespace Engine {
class Component;
class FieldDescription;
}  // namespace Engine

namespace Brennock::JsonSS {

// The JSON field store: the public fields marked Saveable of every component of a scene
// object, saved as one encrypted text under an identifier and put back from it. Values are
// written straight into the fields: no setter runs and no event is raised. Static members
// only; apart from the two cipher settings it keeps nothing between calls.
//
// An identifier must be a plain file name (not empty, ".", "..", nor holding "/", "\" or a
// NUL): any other is refused with a logged error and nothing is read or written.
class JsonSS {
public:
    JsonSS() = delete;

    // ---- Cipher settings --------------------------------------------------------------

    // Sets the two settings every file is written and read with. Unless set, the first use of
    // the store reads them from the key file "store.key" in the persistent data folder, and
    // creates that file with fresh settings when it is missing. A key file that does not hold
    // two valid lines logs an error, asks the application to quit, and refuses every file
    // operation (throwing an engine error) without touching a save file.
    static void SetCipherSettings(std::string crypt_password,
                                  std::array<std::uint8_t, 16> crypt_iv);
    // Forgets the settings, so that the next use reads the key file again.
    static void ForgetCipherSettings();

    // ---- Saving and loading -----------------------------------------------------------

    // Writes the object text of the scene object carrying `obj` under `ID`.
    static void SaveSceneObject(const std::string& ID, Engine::Component& obj);
    // Writes the array text of the scene objects carrying the components, in order.
    static void SaveSceneObjects(const std::string& ID,
                                 const std::vector<Engine::Component*>& array);
    // Puts the text stored under `ID` back into the scene object carrying `mono`; a missing or
    // unreadable file changes nothing and runs no OnLoad.
    static void LoadSceneObject(const std::string& ID, Engine::Component& mono);
    // The same with the object text given; an empty text does nothing.
    static void LoadSceneObject(Engine::Component& mono, const std::string& json);
    // Puts item i of the row stored under `ID` back into the scene object of array[i], while
    // both exist.
    static void LoadSceneObjects(const std::string& ID,
                                 const std::vector<Engine::Component*>& array);
    // The item texts of the row stored under `ID`, in stored order.
    static std::vector<std::string> LoadArray(const std::string& ID);

    // The object text: for each component in order, its full type name, ":|", its JSON object
    // and "|". Runs every OnSave of the scene object first.
    static std::string GetObjectJson(Engine::Component& mono);

    // ---- Files ------------------------------------------------------------------------

    // persistent data folder + "/" + ID + ".data".
    static std::filesystem::path FilePath(const std::string& ID);
    // Encrypts `json` and replaces the file at `path` atomically; a failure throws.
    static void Encrypt(const std::filesystem::path& path, const std::string& json);
    // The text stored at `path`; the empty text when there is no file, or (logging "Datafile
    // is corrupted!") when it cannot be decoded. The file is left as it is.
    static std::string Decrypt(const std::filesystem::path& path);
    // The password's UTF-8 bytes fitted to the algorithm's key length.
    static std::vector<unsigned char> ConvertToKeyBytes(const EVP_CIPHER* algorithm,
                                                        std::string_view password);

    // Whether a store identifier is a plain file name: not empty, not "." or "..", and without
    // a path separator or a NUL, so that it can name nothing outside the store's folder.
    static bool IsPlainIdentifier(std::string_view ID);

private:
    static const CipherSettings& Settings();
    static bool CheckIdentifier(const std::string& ID);
    static std::string LoadObjectJson(const std::string& ID);

    static JsonValue GetFieldsJson(Engine::Component& s);
    static void PassValuesToFields(Engine::Component& s, const std::string& json);
    static void SetFieldValue(Engine::Component& s, const JsonValue* node,
                              const Engine::FieldDescription& field);
    static void SetArrayFieldValue(Engine::Component& s, const JsonValue* node,
                                   const Engine::FieldDescription& field);

    // crypt_password and crypt_iv, set once before first use.
    static inline CipherSettings _cipher;
    static inline bool _configured = false;
    static inline bool _keyFileBroken = false;
};

}  // namespace Brennock::JsonSS
