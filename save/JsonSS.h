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
#include "save/StoreFile.h"

#include "engine/Error.h"

namespace Engine {
class Component;
class FieldDescription;
}  // namespace Engine

namespace Brennock::JsonSS {

// Thrown by every file operation of the store while its key file cannot be used; the reason
// was logged when it was found.
class StoreUnavailable : public Engine::EngineError {
public:
    using Engine::EngineError::EngineError;
};

// The JSON field store: the public fields marked Saveable of every component of a scene
// object, saved as one encrypted text under an identifier and put back from it. Values are
// written straight into the fields: no setter runs and no event is raised. Static members
// only; apart from the two cipher settings it keeps nothing between calls.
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

    // Sets the two settings every file is written and read with. Unless set, the first use of
    // the store reads them from the key file "store.key" in the persistent data folder, and
    // creates that file with fresh settings when it is missing; save files found without it
    // were written with a lost key, and are moved aside (logged as such) before it is made. A
    // key file that cannot be read or does not hold two valid lines logs an error saying what
    // to do, reports a failure to the application, asks it to quit, and refuses every file
    // operation (throwing StoreUnavailable) without touching a save file.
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
    // unreadable file, or one without a segment of its components, changes nothing and runs no
    // OnLoad. Throws only when the key file cannot be used.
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
    // Encrypts `json` and replaces the file at `path` atomically; a failure throws. A file there
    // that cannot be decoded is moved aside first (the text is not checked for segments).
    static void Encrypt(const std::filesystem::path& path, const std::string& json);
    // The text stored at `path`; the empty text when there is no file, or (logging "Datafile
    // is corrupted!") when it cannot be read or decoded, in which case it is moved aside.
    static std::string Decrypt(const std::filesystem::path& path);
    // The password's UTF-8 bytes fitted to the algorithm's key length.
    static std::vector<unsigned char> ConvertToKeyBytes(const EVP_CIPHER* algorithm,
                                                        std::string_view password);

    // Whether a store identifier is a plain file name: not empty, not "." or "..", and without
    // a path separator or a NUL, so that it can name nothing outside the store's folder.
    static bool IsPlainIdentifier(std::string_view ID);

private:
    static const CipherSettings& Settings();
    // The key file's settings; when there is none, the save files written with the lost key are
    // moved aside and a new key file is made. KeyFileError when it cannot be used.
    static CipherSettings OpenKeyFile(const std::filesystem::path& folder);
    static void SetAsideStoresWithoutKey(const std::filesystem::path& folder,
                                         const std::filesystem::path& keyPath);

    // A store that could not be read is never overwritten. A load that finds one logs it and
    // moves it aside (or, failing that, leaves it where no save replaces it); a save that finds
    // one moves it aside first, and is refused when it cannot.
    static void ReportDamaged(const std::filesystem::path& path, const std::string& problem,
                              bool undecodable);
    static void KeepUnreadable(const std::filesystem::path& path, const StoredText& stored);
    // Replaces the file with the text; with `object`, a file that holds no segment of its
    // components counts as one that could not be read.
    static void WriteStoreText(const std::filesystem::path& path, const std::string& text,
                               const Engine::Component* object);

    static bool CheckIdentifier(const std::string& ID);
    static std::string LoadObjectJson(const std::string& ID);

    static JsonValue GetFieldsJson(Engine::Component& s);
    // Puts a text back as LoadSceneObject does; false when a value that is there could not be
    // read (a segment that is not JSON, a value of the wrong form), which the warnings name. A
    // missing key is no damage: a newer version may have added it.
    static bool PutBack(Engine::Component& mono, const std::string& json);
    static bool PassValuesToFields(Engine::Component& s, const std::string& json);
    static bool SetFieldValue(Engine::Component& s, const JsonValue* node,
                              const Engine::FieldDescription& field);
    static bool SetArrayFieldValue(Engine::Component& s, const JsonValue* node,
                                   const Engine::FieldDescription& field);

    // crypt_password and crypt_iv, set once before first use.
    static inline CipherSettings _cipher;
    static inline bool _configured = false;
    static inline bool _keyFileBroken = false;
};

}  // namespace Brennock::JsonSS
