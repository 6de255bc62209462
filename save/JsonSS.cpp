/*
 * Saves the public Saveable fields of a game object's components as JSON segments in encrypted
 * files, and loads them back. A save collects the text with GetObjectJson and passes it to
 * WriteStoreText, which moves an unreadable old file aside before writing. A load decrypts the
 * file, and PutBack gives each component its own segment. Both need the shared cipher settings,
 * which come from SetCipherSettings or, on first use, from the key file. Damage to single values
 * travels up as a false result, so the remaining values are still loaded before the file is set
 * aside.
 */
#include "save/JsonSS.h"

#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/Error.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "save/AtomicFile.h"
#include "save/DamagedFiles.h"
#include "save/DateTimeBinary.h"
#include "save/FieldValues.h"
#include "save/ISaveable.h"
#include "save/Saveable.h"
#include "save/StoreFile.h"
#include "save/StoreKey.h"
#include "save/StoreText.h"
#include "save/StructureCodec.h"
#include "save/TextForms.h"
#include "save/Utf8.h"

namespace Brennock::JsonSS {

namespace {

using Engine::ValueKind;
using Kind = JsonValue::Kind;

constexpr std::string_view kCorrupted = "Datafile is corrupted!";
constexpr std::string_view kFileExtension = ".data";
constexpr std::string_view kUnreadableValues =
    "some of the values it holds are damaged (see the warnings before this)";

Engine::Log& ActiveLog() {
    return Engine::World::Active().GetLog();
}

bool IsStored(const Engine::FieldDescription& field) {
    return field.IsPublic() && field.Has<Saveable>();
}

// Kinds whose single values go through the structure codec.
bool IsCodecKind(ValueKind kind) {
    // Vector3 is not among them: a single one is stored as a JSON array of three numbers, by
    // VectorJson.
    switch (kind) {
        case ValueKind::Vector2:
        case ValueKind::Quaternion:
        case ValueKind::Color:
        case ValueKind::Enum:
        case ValueKind::Struct:
            return true;
        default:
            return false;
    }
}

// List element types that a load converts and puts back.
bool IsSupportedListElement(const Engine::ValueType& type) {
    switch (type.kind) {
        case ValueKind::String:
        case ValueKind::Bool:
            return true;
        case ValueKind::Float:
            return type.size == 4 || type.size == 8;
        case ValueKind::Int:
            // Integers pass as signed 4 or 8 bytes or as an unsigned single byte; for other widths
            // SetArrayFieldValue logs a warning and leaves the list alone.
            return (type.isSigned && (type.size == 4 || type.size == 8)) ||
                   (!type.isSigned && type.size == 1);
        default:
            return false;
    }
}

// The text a node gives: a string its content, a number the writer's form, a boolean "True"
// or "False"; anything else, or a missing node, the empty text.
std::string NodeText(const JsonValue* node) {
    if (!node) {
        return {};
    }
    switch (node->kind) {
        case Kind::String:
            return node->text;
        case Kind::Number:
            return FormatJsonNumber(node->number);
        case Kind::Bool:
            return FormatBool(node->boolean);
        default:
            return {};
    }
}

// A missing component counts as 0, while text that is no number makes the parser's ConversionError
// reach SetFieldValue.
float VectorComponent(const JsonValue* node) {
    if (!node) {
        return 0.0f;
    }
    if (node->Is(Kind::Number)) {
        // The range is tested before the cast, because converting a finite value outside float's
        // range is undefined behaviour: 1e39 is refused here, 1e38 passes.
        if (std::fabs(node->number) > std::numeric_limits<float>::max()) {
            throw ConversionError("Cannot convert " + FormatJsonNumber(node->number) +
                                  " to float32: the value is too large or too small");
        }
        return static_cast<float>(node->number);
    }
    return static_cast<float>(ParseFloating(NodeText(node), 32, "float32"));
}

// Accepts an array or an object with x, y and z. Absent parts become 0, so [1, 2] gives (1, 2, 0),
// and a node of another kind, or none, gives the zero vector.
Engine::Vector3 VectorFrom(const JsonValue* node) {
    if (node && node->Is(Kind::Array)) {
        const auto element = [node](std::size_t i) {
            return i < node->items.size() ? &node->items[i] : nullptr;
        };
        return {VectorComponent(element(0)), VectorComponent(element(1)),
                VectorComponent(element(2))};
    }
    if (node && node->Is(Kind::Object)) {
        return {VectorComponent(node->Find("x")), VectorComponent(node->Find("y")),
                VectorComponent(node->Find("z"))};
    }
    return {};
}

JsonValue VectorJson(const Engine::Vector3& vector) {
    JsonValue array = JsonValue::Array();
    for (int i = 0; i < 3; ++i) {
        array.items.push_back(JsonValue::Number(vector[i]));
    }
    return array;
}

// Primitive elements become bare JSON tokens, while structures are stored as strings in the
// codec's form, which PutBackStructures decodes again.
JsonValue ListJson(const Engine::ValueType& type, void* list) {
    JsonValue array = JsonValue::Array();
    const Engine::ValueType& element = *type.element;
    const std::size_t size = type.listSize(list);
    for (std::size_t i = 0; i < size; ++i) {
        const void* item = type.listElement(list, i);
        if (IsPrimitiveOrReference(element)) {
            if (std::optional<JsonValue> token = ReadLoneToken(TextForm(element, item))) {
                array.items.push_back(std::move(*token));
            }
        } else {
            array.items.push_back(JsonValue::String(EncodeStructure(element, item)));
        }
    }
    return array;
}

// Converts every text before the list is touched, so that a failure leaves it as it was.
void PutBackPrimitives(const Engine::ValueType& type, const std::vector<std::string>& texts,
                       void* list) {
    const Engine::ValueType& element = *type.element;
    if (element.kind != ValueKind::String) {
        // Trial target for the conversions: of the types IsSupportedListElement lets through, the
        // non-string ones need at most 8 bytes. Strings skip the trial, as these raw bytes hold no
        // std::string to assign to.
        alignas(std::max_align_t) unsigned char scratch[16];
        for (const std::string& text : texts) {
            ConvertText(element, text, scratch);
        }
    }
    // Going through size 0 drops the old elements, so that the texts are converted into new ones.
    type.listResize(list, 0);
    type.listResize(list, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ConvertText(element, texts[i], type.listElement(list, i));
    }
}

void PutBackStructures(const Engine::ValueType& type, const std::vector<std::string>& texts,
                       void* list) {
    const Engine::ValueType& element = *type.element;
    // Same order as in PutBackPrimitives: each text is checked before the first resize, so a bad
    // one throws while the list still has its old content.
    for (const std::string& text : texts) {
        CheckStructure(element, text);
    }
    type.listResize(list, 0);
    type.listResize(list, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        DecodeStructure(element, texts[i], type.listElement(list, i));
    }
}

// Gives the components of the whole game object, not just the one passed in, so saving or loading
// through one component covers its siblings too. The pointers stay owned by the game object.
std::vector<Engine::Component*> ComponentsOf(const Engine::Component& component) {
    std::vector<Engine::Component*> components;
    for (const auto& each : component.GetGameObject().Components()) {
        components.push_back(each.get());
    }
    return components;
}

bool IsFieldName(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (const char c : key) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_')) {
            return false;
        }
    }
    return true;
}

// Whether the text holds the segment of at least one component of the object carrying `mono`.
bool HoldsSegmentOf(std::string_view text, const Engine::Component& mono) {
    for (const Engine::Component* component : ComponentsOf(mono)) {
        if (!ExtractJsonTo(component->Description().FullName(), text).empty()) {
            return true;
        }
    }
    return false;
}

std::string NoSegmentOf(const Engine::Component& mono) {
    std::string names;
    for (const Engine::Component* component : ComponentsOf(mono)) {
        names += (names.empty() ? "" : ", ") + component->Description().FullName();
    }
    return "it decrypts to text without a segment of " + names +
           ": it was written with another key or initialization vector, or for another object, "
           "or is damaged";
}

std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return Quoted(shown);
}

}  // namespace

// ---- Cipher settings ----------------------------------------------------------------------

void JsonSS::SetCipherSettings(std::string crypt_password, std::array<std::uint8_t, 16> crypt_iv) {
    // Settings given here take precedence over the key file, which Settings then does not open,
    // and they also end the disabled state left by a broken key file.
    _cipher = {std::move(crypt_password), crypt_iv};
    _configured = true;
    _keyFileBroken = false;
}

void JsonSS::ForgetCipherSettings() {
    _cipher = {};
    _configured = false;
    _keyFileBroken = false;
}

// Opens the key file on first use and keeps the result. After a failure each further call throws
// at once, without reading the file or reporting again, until SetCipherSettings or
// ForgetCipherSettings clears the flag.
const CipherSettings& JsonSS::Settings() {
    if (_configured) {
        return _cipher;
    }
    if (_keyFileBroken) {
        throw StoreUnavailable(
            "The store is disabled: its key file cannot be used (see the first error)");
    }
    Engine::World& world = Engine::World::Active();
    try {
        _cipher = OpenKeyFile(world.GetApplication().PersistentDataPath());
    } catch (const KeyFileError& error) {
        // Set before the failure is reported, so that a save or load attempted while the world is
        // quitting meets the disabled store instead of a second attempt at the key file.
        _keyFileBroken = true;
        world.GetLog().Error(error.what());
        world.GetApplication().ReportFailure(error.what());
        // Going on would write saves the player could never read back.
        world.Quit();
        throw StoreUnavailable(error.what());
    }
    _configured = true;
    return _cipher;
}

CipherSettings JsonSS::OpenKeyFile(const std::filesystem::path& folder) {
    const std::filesystem::path keyPath = folder / kKeyFileName;
    if (std::optional<CipherSettings> settings = ReadKeyFile(keyPath)) {
        return *settings;
    }
    // Has to come before the new key is made: existing saves were written with the missing key,
    // and with a new one in place they would merely look damaged.
    SetAsideStoresWithoutKey(folder, keyPath);
    try {
        return CreateKeyFile(keyPath);
    } catch (const std::system_error& error) {
        throw KeyFileError("The store's key file '" + keyPath.string() +
                           "' cannot be made: " + error.what() +
                           ". Make the data folder writable; nothing can be saved until then.");
    }
}

void JsonSS::SetAsideStoresWithoutKey(const std::filesystem::path& folder,
                                      const std::filesystem::path& keyPath) {
    std::error_code error;
    // The paths are collected first and moved afterwards, because renaming entries while a
    // directory iterator walks the folder leaves it unspecified whether it sees the changes.
    std::vector<std::filesystem::path> stores;
    // With the error code passed in, a folder that cannot be opened gives an empty walk instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == kFileExtension && !entry.is_directory(error)) {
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
            ActiveLog().Error(found + "It was moved to '" + aside.string() +
                              "' and a new key file is made; to use it again, put the old key "
                              "file back and rename the save file to its old name.");
        } catch (const std::system_error& failure) {
            // Leaving by this exception keeps OpenKeyFile from creating a key, so putting the old
            // key file back is still enough to read the save.
            throw KeyFileError(found + "It cannot be moved aside (" + failure.what() +
                               "), so no new key file is made. Put the old key file back.");
        }
    }
}

// ---- Identifiers and files ----------------------------------------------------------------

bool JsonSS::IsPlainIdentifier(std::string_view ID) {
    // The explicit length 3 brings the NUL character into the set; without it the literal would
    // end after the backslash. Refusing separators keeps the file directly in the data folder.
    return !ID.empty() && ID != "." && ID != ".." &&
           ID.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool JsonSS::CheckIdentifier(const std::string& ID) {
    if (IsPlainIdentifier(ID)) {
        return true;
    }
    ActiveLog().Error("Store identifier " + Printable(ID) +
                      " is not a plain file name: nothing was read or written");
    return false;
}

std::filesystem::path JsonSS::FilePath(const std::string& ID) {
    return Engine::World::Active().GetApplication().PersistentDataPath() /
           (ID + std::string(kFileExtension));
}

// The old file is read only to learn whether it is damaged. If it is, it is moved aside, and if
// that fails the exception stops the write.
void JsonSS::Encrypt(const std::filesystem::path& path, const std::string& json) {
    const CipherSettings& settings = Settings();
    KeepUnreadable(path, ReadStoreFile(path, settings));
    WriteFileAtomically(path, EncryptStoreText(json, settings));
}

std::string JsonSS::Decrypt(const std::filesystem::path& path) {
    StoredText stored = ReadStoreFile(path, Settings());
    if (stored.Damaged()) {
        ReportDamaged(path, stored.problem, true);
        return {};
    }
    // The move is needed to avoid a copy, since returning a member of a local object does not move
    // it implicitly.
    return std::move(stored.text);
}

// The loading side's handling of damage: a failed move is logged and not thrown, so the load
// simply ends. `undecodable` adds the general corruption message; it is false when the text was
// readable and only some values failed.
void JsonSS::ReportDamaged(const std::filesystem::path& path, const std::string& problem,
                           bool undecodable) {
    Engine::Log& log = ActiveLog();
    if (undecodable) {
        log.Error(kCorrupted);
    }
    const std::string found = "'" + path.string() + "' cannot be read: " + problem;
    try {
        const std::filesystem::path aside = SetAside(path);
        log.Error(found + ". It was moved to '" + aside.string() +
                  "', where it is kept; the next save writes a new file.");
    } catch (const std::system_error& error) {
        log.Error(found + ", nor moved aside (" + error.what() +
                  "): it is left as it is, and no save replaces it.");
    }
}

// The saving side's counterpart of ReportDamaged. Here a failed move must throw, because the
// callers write to the same path right afterwards.
void JsonSS::KeepUnreadable(const std::filesystem::path& path, const StoredText& stored) {
    if (!stored.Damaged()) {
        return;
    }
    const std::string found = "'" + path.string() + "' cannot be read: " + stored.problem;
    try {
        const std::filesystem::path aside = SetAside(path);
        ActiveLog().Error(found + ". It was moved to '" + aside.string() +
                          "', where it is kept, before a new file took its place.");
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(),
                                found + ", nor moved aside, so it is not overwritten");
    }
}

// `object` is the component being saved, or null for a row of objects, whose stored text is then
// not compared with any component.
void JsonSS::WriteStoreText(const std::filesystem::path& path, const std::string& text,
                            const Engine::Component* object) {
    const CipherSettings& settings = Settings();
    StoredText stored = ReadStoreTextFile(path, settings);
    // Decryption can succeed and still give text that belongs to another object. Such a file is
    // treated as damaged, so KeepUnreadable preserves it instead of letting this save replace it.
    // Empty text is exempt, as there is nothing to preserve.
    if (object && !stored.text.empty() && !HoldsSegmentOf(stored.text, *object)) {
        stored.state = StoredText::State::Damaged;
        stored.problem = NoSegmentOf(*object);
    }
    KeepUnreadable(path, stored);
    WriteFileAtomically(path, EncryptStoreText(text, settings));
}

std::vector<unsigned char> JsonSS::ConvertToKeyBytes(const EVP_CIPHER* algorithm,
                                                     std::string_view password) {
    return KeyBytes(algorithm, password);
}

std::string JsonSS::LoadObjectJson(const std::string& ID) {
    // The key file is read, or made, on the store's first use, whether or not a save exists.
    const std::filesystem::path path = FilePath(ID);
    StoredText stored = ReadStoreTextFile(path, Settings());
    if (stored.Damaged()) {
        ReportDamaged(path, stored.problem, true);
        return {};
    }
    return std::move(stored.text);
}

// ---- Saving -------------------------------------------------------------------------------

void JsonSS::SaveSceneObject(const std::string& ID, Engine::Component& obj) {
    if (!CheckIdentifier(ID)) {
        return;
    }
    // Called for its exception: with an unusable key file the save stops here, before any OnSave
    // callback has run. WriteStoreText fetches the settings again for itself.
    Settings();
    const std::string text = GetObjectJson(obj);
    WriteStoreText(FilePath(ID), text, &obj);
}

void JsonSS::SaveSceneObjects(const std::string& ID, const std::vector<Engine::Component*>& array) {
    if (!CheckIdentifier(ID)) {
        return;
    }
    // As in SaveSceneObject, an unusable key file has to stop the save before the callbacks run.
    Settings();
    std::string text;
    for (Engine::Component* component : array) {
        if (!component) {
            throw Engine::EngineError("SaveSceneObjects: an entry of the row under '" + ID +
                                      "' is empty");
        }
        // The whole row is put together before the file is touched, so an empty entry further on
        // throws with the old file still in place, though OnSave has already run for the earlier
        // objects.
        text += ArrayItem(GetObjectJson(*component));
    }
    WriteStoreText(FilePath(ID), text, nullptr);
}

// Works in two passes: each OnSave runs before the first field is read, so a callback may still
// change the fields of a sibling component and have the change saved.
std::string JsonSS::GetObjectJson(Engine::Component& mono) {
    const std::vector<Engine::Component*> components = ComponentsOf(mono);
    for (Engine::Component* component : components) {
        if (auto* saveable = dynamic_cast<ISaveable*>(component)) {
            saveable->OnSave();
        }
    }
    std::string text;
    for (Engine::Component* component : components) {
        text += Segment(component->Description().FullName(), WriteJson(GetFieldsJson(*component)));
    }
    return text;
}

// The form chosen for each kind must match what SetFieldValue and SetArrayFieldValue read back; a
// change here needs the same change there.
JsonValue JsonSS::GetFieldsJson(Engine::Component& s) {
    JsonValue object = JsonValue::Object();
    for (const Engine::FieldDescription* field : s.Description().AllFields()) {
        if (!IsStored(*field)) {
            continue;
        }
        const Engine::ValueType& type = field->Type();
        void* value = field->Address(s);
        if (type.kind == ValueKind::List) {
            object.Set(field->Name(), ListJson(type, value));
        } else if (type.kind == ValueKind::Vector3) {
            object.Set(field->Name(), VectorJson(*static_cast<const Engine::Vector3*>(value)));
        } else if (type.kind == ValueKind::String) {
            object.Set(field->Name(), JsonValue::String(*static_cast<const std::string*>(value)));
        } else if (type.kind == ValueKind::DateTime) {
            const std::int64_t binary = ToBinary(*static_cast<const Engine::DateTime*>(value));
            // Stored as decimal text and not as a JSON number, because a 64-bit count held in a
            // double is exact only up to 2^53, or 9007199254740992.
            object.Set(field->Name(), JsonValue::String(FormatSigned(binary)));
        } else if (IsCodecKind(type.kind)) {
            object.Set(field->Name(), JsonValue::String(EncodeStructure(type, value)));
        } else {
            // The remaining kinds, such as numbers and booleans, are written as strings too, and
            // ConvertText turns them back on loading.
            object.Set(field->Name(), JsonValue::String(TextForm(type, value)));
        }
    }
    return object;
}

// ---- Loading ------------------------------------------------------------------------------

void JsonSS::LoadSceneObject(const std::string& ID, Engine::Component& mono) {
    if (!CheckIdentifier(ID)) {
        return;
    }
    const std::string text = LoadObjectJson(ID);
    // Empty text means that nothing is stored or that LoadObjectJson has already reported the
    // damage. Either way the fields keep their values and OnLoad is not called.
    if (text.empty()) {
        return;
    }
    // Tested before PutBack, which takes a component without a segment as intact and would still
    // call OnLoad on an object that received nothing.
    if (!HoldsSegmentOf(text, mono)) {
        ReportDamaged(FilePath(ID), NoSegmentOf(mono), true);
        return;
    }
    // By now the readable values are in the fields and OnLoad has run; the object keeps them even
    // though the file is moved aside.
    if (!PutBack(mono, text)) {
        ReportDamaged(FilePath(ID), std::string(kUnreadableValues), false);
    }
}

void JsonSS::LoadSceneObject(Engine::Component& mono, const std::string& json) {
    // The text came from the caller, so there is no file to set aside and the result is dropped;
    // warnings about single values are still logged.
    PutBack(mono, json);
}

// Fills the fields of all components before the first OnLoad, so a callback can rely on its
// siblings' loaded values. OnLoad runs even if some values were damaged; only empty text skips it.
bool JsonSS::PutBack(Engine::Component& mono, const std::string& json) {
    if (json.empty()) {
        return true;
    }
    bool intact = true;
    const std::vector<Engine::Component*> components = ComponentsOf(mono);
    for (Engine::Component* component : components) {
        // The &= always evaluates its right side, so components after a damaged one are still
        // loaded; && would skip them.
        intact &= PassValuesToFields(*component,
                                     ExtractJsonTo(component->Description().FullName(), json));
    }
    for (Engine::Component* component : components) {
        if (auto* saveable = dynamic_cast<ISaveable*>(component)) {
            saveable->OnLoad();
        }
    }
    return intact;
}

std::vector<std::string> JsonSS::LoadArray(const std::string& ID) {
    if (!CheckIdentifier(ID)) {
        return {};
    }
    return SplitArrayText(LoadObjectJson(ID));
}

void JsonSS::LoadSceneObjects(const std::string& ID, const std::vector<Engine::Component*>& array) {
    const std::vector<std::string> items = LoadArray(ID);
    bool intact = true;
    // Pairs items and components by position and stops at the shorter row: with 2 stored items and
    // 5 components, the last 3 keep their values and get no OnLoad.
    for (std::size_t i = 0; i < items.size() && i < array.size(); ++i) {
        if (!array[i]) {
            throw Engine::EngineError("LoadSceneObjects: an entry of the row under '" + ID +
                                      "' is empty");
        }
        intact &= PutBack(*array[i], items[i]);
    }
    // Checked after the loop, so one damaged item does not keep the later ones from loading and
    // the file is moved at most once.
    if (!intact) {
        ReportDamaged(FilePath(ID), std::string(kUnreadableValues), false);
    }
}

// Returns false when something in the segment was damaged. An empty segment is no damage: the
// component had none in the file, and its fields stay as they are.
bool JsonSS::PassValuesToFields(Engine::Component& s, const std::string& json) {
    if (json.empty()) {
        return true;
    }
    JsonValue object;
    try {
        object = ReadJson(json);
    } catch (const JsonError& error) {
        ActiveLog().Warning(error.what());
        // Nothing has been written to the component yet, so text that does not parse leaves it
        // unchanged.
        return false;
    }
    bool intact = true;
    for (const JsonMember& member : object.members) {
        // Only field names are written as keys: anything else is what damage or another key
        // made of one.
        if (!IsFieldName(member.key)) {
            ActiveLog().Warning("The key " + Printable(member.key) + " in the segment of " +
                                s.Description().FullName() + " is not a field's name");
            intact = false;
        }
    }
    // Walks the component's fields, not the keys in the file. A well-formed key without a matching
    // field is therefore ignored, and a field without a key gets a null node, which the setters
    // handle.
    for (const Engine::FieldDescription* field : s.Description().AllFields()) {
        if (!IsStored(*field)) {
            continue;
        }
        const JsonValue* node = object.Find(field->Name());
        if (field->Type().kind == ValueKind::List) {
            intact &= SetArrayFieldValue(s, node, *field);
        } else {
            intact &= SetFieldValue(s, node, *field);
        }
    }
    return intact;
}

// A missing node still has an effect on some kinds: a Vector3 becomes zero and a string becomes
// empty, while codec kinds keep their value.
bool JsonSS::SetFieldValue(Engine::Component& s, const JsonValue* node,
                           const Engine::FieldDescription& field) {
    const Engine::ValueType& type = field.Type();
    void* value = field.Address(s);
    try {
        if (type.kind == ValueKind::Vector3) {
            *static_cast<Engine::Vector3*>(value) = VectorFrom(node);
        } else if (type.kind == ValueKind::String) {
            *static_cast<std::string*>(value) = NodeText(node);
        } else if (type.kind == ValueKind::DateTime) {
            const std::int64_t binary = ParseSigned(NodeText(node), 64, "DateTime");
            *static_cast<Engine::DateTime*>(value) = FromBinary(binary);
        } else if (IsCodecKind(type.kind)) {
            const std::string text = NodeText(node);
            // Without text there is nothing to decode, so the field keeps its current value and
            // this does not count as damage.
            if (!text.empty()) {
                DecodeStructure(type, text, value);
            }
        } else {
            ConvertText(type, NodeText(node), value);
        }
    } catch (const ConversionError& error) {
        ActiveLog().Warning(error.what());
        // A key a newer version added is missing from older files: that is no damage.
        return !node;
    }
    return true;
}

bool JsonSS::SetArrayFieldValue(Engine::Component& s, const JsonValue* node,
                                const Engine::FieldDescription& field) {
    // A missing key counts as intact, a node that is not an array as damaged; the list stays as it
    // was in both cases.
    if (!node || !node->Is(Kind::Array)) {
        return !node;
    }
    const Engine::ValueType& type = field.Type();
    std::vector<std::string> texts;
    for (const JsonValue& item : node->items) {
        // A nested array, an object or a null gives empty text here, and the conversion of the
        // element type decides whether that is acceptable.
        texts.push_back(NodeText(&item));
    }
    void* list = field.Address(s);
    try {
        if (!IsPrimitiveOrReference(*type.element)) {
            PutBackStructures(type, texts, list);
        } else if (IsSupportedListElement(*type.element)) {
            PutBackPrimitives(type, texts, list);
        } else {
            // Only a warning: the result stays true, so an element type that cannot be loaded does
            // not get the save file moved aside.
            ActiveLog().Warning("Unsupported array type: " + type.element->name);
        }
    } catch (const ConversionError& error) {
        ActiveLog().Warning(error.what());
        // The PutBack functions try their texts before resizing, so after this failure the list
        // still holds its previous elements.
        return false;
    }
    return true;
}

}  // namespace Brennock::JsonSS
