/*
 * Saves the marked fields of a scene object's components as encrypted text and puts them back.
 * Saving runs the OnSave hooks, turns each component into a segment named by its full type name,
 * and hands the joined text to WriteStoreText, which encrypts it and replaces the file. Loading
 * decrypts the file, finds each component's segment, converts its members into the fields and then
 * runs the OnLoad hooks. A file that does not decode, or holds none of the object's segments, is
 * moved aside before a new one takes its place. The cipher settings belong to the world and are
 * fetched before any file is touched.
 */
#include "store/JsonSS.h"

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
#include "store/AtomicFile.h"
#include "store/DamagedFiles.h"
#include "store/DateTimeBinary.h"
#include "store/FieldValues.h"
#include "store/ISaveable.h"
#include "store/Saveable.h"
#include "store/StoreFile.h"
#include "store/StoreText.h"
#include "store/StructureCodec.h"
#include "store/TextForms.h"
#include "store/Utf8.h"

namespace Brennock::JsonSS {

namespace {

using Engine::ValueKind;
using Kind = JsonValue::Kind;

constexpr std::string_view kCorrupted = "Datafile is corrupted!";
constexpr std::string_view kUnreadableValues =
    "some of the values it holds are damaged (see the warnings before this)";

// Saving and loading share this filter, so a field is looked for in a file exactly when it would
// be written to one.
bool IsStored(const Engine::FieldDescription& field) {
    return field.IsPublic() && field.Has<Saveable>();
}

// Kinds whose single values go through the structure codec.
bool IsCodecKind(ValueKind kind) {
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

// A missing component counts as 0. The range check comes before the cast because narrowing a
// double that float cannot hold, such as 1e39, is undefined. Text is accepted too, since the
// writer puts a non-finite number down as a string, such as "NaN".
float VectorComponent(const JsonValue* node) {
    if (!node) {
        return 0.0f;
    }
    if (node->Is(Kind::Number)) {
        if (std::fabs(node->number) > std::numeric_limits<float>::max()) {
            throw ConversionError("Cannot convert " + FormatJsonNumber(node->number) +
                                  " to float32: the value is too large or too small");
        }
        return static_cast<float>(node->number);
    }
    return static_cast<float>(ParseFloating(NodeText(node), 32, "float32"));
}

// Takes an array by position or an object by name, with 0 for what is absent: {"x":1,"z":2} gives
// (1, 0, 2), and so does [1,0,2]. Any other node, or none, gives a default vector.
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

// Each float is widened to double and written with 15 digits, more than the 9 a float needs to
// come back unchanged: 0.1f is written as 0.100000001490116 and narrows to the same float.
JsonValue VectorJson(const Engine::Vector3& vector) {
    JsonValue array = JsonValue::Array();
    for (int i = 0; i < 3; ++i) {
        array.items.push_back(JsonValue::Number(vector[i]));
    }
    return array;
}

// Primitive elements become bare JSON tokens, so an int 7 is written as 7 and not "7"; structures
// become strings of the codec's text. SetArrayFieldValue makes the same split when it reads the
// list back.
JsonValue ListJson(const Engine::ValueType& type, void* list) {
    JsonValue array = JsonValue::Array();
    const Engine::ValueType& element = *type.element;
    const std::size_t size = type.listSize(list);
    for (std::size_t i = 0; i < size; ++i) {
        const void* item = type.listElement(list, i);
        if (IsPrimitiveOrReference(element)) {
            // A token that reads as null has no value and is left out, so the array can be shorter
            // than the list.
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
    // The caller must have checked the element type with IsSupportedListElement: the trial pass
    // below relies on elements that fit the scratch buffer.
    const Engine::ValueType& element = *type.element;
    if (element.kind != ValueKind::String) {
        // Each trial conversion overwrites the one before. The numeric elements let through are at
        // most 8 bytes; a string is skipped because it needs a constructed object to be assigned
        // to, not raw bytes.
        alignas(std::max_align_t) unsigned char scratch[16];
        for (const std::string& text : texts) {
            ConvertText(element, text, scratch);
        }
    }
    // Going through size 0 drops the old elements, so nothing of them remains in the ones filled
    // below.
    type.listResize(list, 0);
    type.listResize(list, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        ConvertText(element, texts[i], type.listElement(list, i));
    }
}

// Two passes as for primitives: CheckStructure throws on a bad text while the list is still whole,
// and only then are the elements replaced and decoded.
void PutBackStructures(const Engine::ValueType& type, const std::vector<std::string>& texts,
                       void* list) {
    const Engine::ValueType& element = *type.element;
    for (const std::string& text : texts) {
        CheckStructure(element, text);
    }
    type.listResize(list, 0);
    type.listResize(list, texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        DecodeStructure(element, texts[i], type.listElement(list, i));
    }
}

// Any component stands for its whole object here. The pointers are copied, not owned, so a hook
// that adds a component during a walk neither upsets the loop nor gets the new one visited.
std::vector<Engine::Component*> ComponentsOf(const Engine::Component& component) {
    std::vector<Engine::Component*> components;
    for (const auto& each : component.GetGameObject().Components()) {
        components.push_back(each.get());
    }
    return components;
}

// Accepts ASCII letters, digits and underscores: "hp_2" passes, while "hp?", an empty key or one
// with bytes above 0x7F does not. A leading digit is not refused.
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

// Whether the text holds the segment of at least one component of the object carrying
// `component`.
bool HoldsSegmentOf(std::string_view text, const Engine::Component& component) {
    // One match is enough, so a file saved before a further component was added to the object
    // still counts as the object's own.
    for (const Engine::Component* each : ComponentsOf(component)) {
        if (!ExtractJsonTo(each->Description().FullName(), text).empty()) {
            return true;
        }
    }
    return false;
}

// Worded to follow "cannot be read: " in the messages of ReportDamaged and KeepUnreadable.
std::string NoSegmentOf(const Engine::Component& component) {
    std::string names;
    for (const Engine::Component* each : ComponentsOf(component)) {
        names += (names.empty() ? "" : ", ") + each->Description().FullName();
    }
    return "it decrypts to text without a segment of " + names +
           ": it was written with another key or initialization vector, or for another object, "
           "or is damaged";
}

// Control characters become '?', so a line break in damaged text cannot split a log message: "a",
// a newline and "b" show as a?b in quotes.
std::string Printable(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        shown += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    }
    return Quoted(shown);
}

}  // namespace

// ---- Cipher settings ----------------------------------------------------------------------

void JsonSS::SetCipherSettings(Engine::World& world, std::string crypt_password,
                               std::array<std::uint8_t, 16> crypt_iv) {
    StoreSettings::Of(world).Set({std::move(crypt_password), crypt_iv});
}

void JsonSS::ForgetCipherSettings(Engine::World& world) {
    StoreSettings::Of(world).Forget();
}

const CipherSettings& JsonSS::Settings(Engine::World& world) {
    return StoreSettings::Of(world).Cipher();
}

// ---- Identifiers and files ----------------------------------------------------------------

bool JsonSS::IsPlainIdentifier(std::string_view ID) {
    // The view needs its explicit length of 3: built from the literal alone it would end before
    // the NUL, and an identifier with a NUL inside would pass. Dots within a name are allowed, so
    // "slot.1" is fine while ".." is not.
    return !ID.empty() && ID != "." && ID != ".." &&
           ID.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// Logs the refusal itself, so callers just return, before they reach the settings or a file.
bool JsonSS::CheckIdentifier(Engine::World& world, const std::string& ID) {
    if (IsPlainIdentifier(ID)) {
        return true;
    }
    world.GetLog().Error("Store identifier " + Printable(ID) +
                         " is not a plain file name: nothing was read or written");
    return false;
}

// `ID` must have passed CheckIdentifier: joining a path that begins with '/' would discard the
// data folder. The extension is appended as text, so "slot.1" keeps its ".1".
std::filesystem::path JsonSS::FilePath(Engine::World& world, const std::string& ID) {
    return world.GetApplication().PersistentDataPath() / (ID + std::string(kStoreFileExtension));
}

void JsonSS::Encrypt(Engine::World& world, const std::filesystem::path& path,
                     const std::string& json) {
    const CipherSettings& settings = Settings(world);
    // Must come before the write: it throws when an unreadable file cannot be moved aside, and the
    // old file then stays where it is.
    KeepUnreadable(world, path, ReadStoreFile(path, settings));
    WriteFileAtomically(path, EncryptStoreText(json, settings));
}

// A damaged file gives the empty text, so a caller cannot tell it from a file with empty content;
// only the log can.
std::string JsonSS::Decrypt(Engine::World& world, const std::filesystem::path& path) {
    StoredText stored = ReadStoreFile(path, Settings(world));
    if (stored.Damaged()) {
        ReportDamaged(world, path, stored.problem, true);
        return {};
    }
    // A member of a local is not moved from on return by itself, so the move is spelled out to
    // avoid a copy.
    return std::move(stored.text);
}

// Used while loading, where nothing is about to be overwritten, so a failed move is logged and not
// thrown. `undecodable` adds the general corruption line; it is false for a file that decoded but
// held values that would not convert.
void JsonSS::ReportDamaged(Engine::World& world, const std::filesystem::path& path,
                           const std::string& problem, bool undecodable) {
    Engine::Log& log = world.GetLog();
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

// The counterpart of ReportDamaged for saving. Here a failed move must throw, because returning
// would let the caller write over the only copy of the file.
void JsonSS::KeepUnreadable(Engine::World& world, const std::filesystem::path& path,
                            const StoredText& stored) {
    if (!stored.Damaged()) {
        return;
    }
    const std::string found = "'" + path.string() + "' cannot be read: " + stored.problem;
    try {
        const std::filesystem::path aside = SetAside(path);
        world.GetLog().Error(found + ". It was moved to '" + aside.string() +
                             "', where it is kept, before a new file took its place.");
    } catch (const std::system_error& error) {
        throw std::system_error(error.code(),
                                found + ", nor moved aside, so it is not overwritten");
    }
}

void JsonSS::WriteStoreText(Engine::World& world, const std::filesystem::path& path,
                            const std::string& text, const Engine::Component* object) {
    const CipherSettings& settings = Settings(world);
    StoredText stored = ReadStoreTextFile(path, settings);
    // A file that decodes but belongs to something else is treated as damaged, so that it is set
    // aside instead of lost. Empty text holds nothing to keep and passes, and a null `object`
    // turns the check off.
    if (object && !stored.text.empty() && !HoldsSegmentOf(stored.text, *object)) {
        stored.state = StoredText::State::Damaged;
        stored.problem = NoSegmentOf(*object);
    }
    // Encrypted before anything is moved, so a failure here leaves the old file in its place.
    const std::string file = EncryptStoreText(text, settings);
    // The state is tested as well as the bytes, so a file marked as damaged above always goes on
    // to KeepUnreadable.
    if (stored.state == StoredText::State::Text && stored.bytes == file) {
        // The file is already what would be written, safely on disk since it was: writing it
        // again would cost two waits for the disk and change nothing.
        return;
    }
    KeepUnreadable(world, path, stored);
    WriteFileAtomically(path, file);
}

std::vector<unsigned char> JsonSS::ConvertToKeyBytes(const EVP_CIPHER* algorithm,
                                                     std::string_view password) {
    return KeyBytes(algorithm, password);
}

// Empty text comes back for a damaged file, already reported and set aside, and callers treat it
// as nothing to put back.
std::string JsonSS::LoadObjectJson(Engine::World& world, const std::string& ID) {
    // The key file is read, or made, on the store's first use, whether or not a save exists.
    const std::filesystem::path path = FilePath(world, ID);
    StoredText stored = ReadStoreTextFile(path, Settings(world));
    if (stored.Damaged()) {
        ReportDamaged(world, path, stored.problem, true);
        return {};
    }
    return std::move(stored.text);
}

// ---- Saving -------------------------------------------------------------------------------

void JsonSS::SaveSceneObject(const std::string& ID, Engine::Component& component) {
    Engine::World& world = component.GetWorld();
    if (!CheckIdentifier(world, ID)) {
        return;
    }
    // Called for its effect: if the settings cannot be had, that shows before any OnSave hook has
    // run.
    Settings(world);
    const std::string text = GetObjectJson(component);
    // Passing the component turns on the check that the existing file belongs to this object.
    WriteStoreText(world, FilePath(world, ID), text, &component);
}

void JsonSS::SaveSceneObjects(Engine::World& world, const std::string& ID,
                              const std::vector<Engine::Component*>& array) {
    if (!CheckIdentifier(world, ID)) {
        return;
    }
    Settings(world);
    std::string text;
    for (Engine::Component* component : array) {
        // Skipping an empty entry would shift the later ones, which LoadSceneObjects matches by
        // position. Throwing here leaves the file untouched, since it is written after the loop,
        // though the OnSave hooks of earlier entries have run.
        if (!component) {
            throw Engine::EngineError("SaveSceneObjects: an entry of the row under '" + ID +
                                      "' is empty");
        }
        text += ArrayItem(GetObjectJson(*component));
    }
    // No object is passed, so whatever readable text the file held is replaced without asking
    // whose it was. An empty row is written too, as empty text.
    WriteStoreText(world, FilePath(world, ID), text, nullptr);
}

std::string JsonSS::GetObjectJson(Engine::Component& component) {
    const std::vector<Engine::Component*> components = ComponentsOf(component);
    // All hooks run before the first segment is written, so one component's OnSave may still
    // change the fields of another on the same object.
    for (Engine::Component* each : components) {
        if (auto* saveable = dynamic_cast<ISaveable*>(each)) {
            saveable->OnSave();
        }
    }
    std::string text;
    for (Engine::Component* each : components) {
        text += Segment(each->Description().FullName(), WriteJson(GetFieldsJson(*each)));
    }
    return text;
}

// Apart from lists and vectors, each value is stored as a JSON string, even a number: an int 5
// becomes "5". The choice by kind is mirrored in SetFieldValue and SetArrayFieldValue, so a change
// to one side needs the same change on the other.
JsonValue JsonSS::GetFieldsJson(Engine::Component& component) {
    JsonValue object = JsonValue::Object();
    for (const Engine::FieldDescription* field : component.Description().AllFields()) {
        if (!IsStored(*field)) {
            continue;
        }
        const Engine::ValueType& type = field->Type();
        void* value = field->Address(component);
        if (type.kind == ValueKind::List) {
            object.Set(field->Name(), ListJson(type, value));
        } else if (type.kind == ValueKind::Vector3) {
            object.Set(field->Name(), VectorJson(*static_cast<const Engine::Vector3*>(value)));
        } else if (type.kind == ValueKind::String) {
            object.Set(field->Name(), JsonValue::String(*static_cast<const std::string*>(value)));
        } else if (type.kind == ValueKind::DateTime) {
            // Kept as decimal text because a JSON number here passes through a double, which
            // cannot hold each integer beyond 2^53, and is written with 15 digits.
            const std::int64_t binary = ToBinary(*static_cast<const Engine::DateTime*>(value));
            object.Set(field->Name(), JsonValue::String(FormatSigned(binary)));
        } else if (IsCodecKind(type.kind)) {
            object.Set(field->Name(), JsonValue::String(EncodeStructure(type, value)));
        } else {
            object.Set(field->Name(), JsonValue::String(TextForm(type, value)));
        }
    }
    return object;
}

// ---- Loading ------------------------------------------------------------------------------

void JsonSS::LoadSceneObject(const std::string& ID, Engine::Component& component) {
    Engine::World& world = component.GetWorld();
    if (!CheckIdentifier(world, ID)) {
        return;
    }
    const std::string text = LoadObjectJson(world, ID);
    if (text.empty()) {
        return;
    }
    // Checked before any field is touched: on a foreign file the component keeps its values and no
    // OnLoad runs.
    if (!HoldsSegmentOf(text, component)) {
        ReportDamaged(world, FilePath(world, ID), NoSegmentOf(component), true);
        return;
    }
    // By now the values that did convert are in their fields. The file is still set aside, so that
    // the next save does not destroy the ones that did not.
    if (!PutBack(component, text)) {
        ReportDamaged(world, FilePath(world, ID), std::string(kUnreadableValues), false);
    }
}

// For text that did not come straight from a file, such as an item of LoadArray. The result is
// dropped because there is no file to set aside; warnings are still logged.
void JsonSS::LoadSceneObject(Engine::Component& component, const std::string& json) {
    PutBack(component, json);
}

bool JsonSS::PutBack(Engine::Component& component, const std::string& json) {
    // Empty text is no damage, and it runs no OnLoad.
    if (json.empty()) {
        return true;
    }
    bool intact = true;
    const std::vector<Engine::Component*> components = ComponentsOf(component);
    for (Engine::Component* each : components) {
        // `&=` does not short-circuit, so the remaining components are loaded even after one has
        // failed.
        intact &= PassValuesToFields(*each, ExtractJsonTo(each->Description().FullName(), json));
    }
    // Runs once all components have their values, so a hook can rely on its siblings' fields. It
    // runs after a partial failure too.
    for (Engine::Component* each : components) {
        if (auto* saveable = dynamic_cast<ISaveable*>(each)) {
            saveable->OnLoad();
        }
    }
    return intact;
}

// Each returned item is the text of one whole object, in the order saved, and can be given to the
// LoadSceneObject that takes text.
std::vector<std::string> JsonSS::LoadArray(Engine::World& world, const std::string& ID) {
    if (!CheckIdentifier(world, ID)) {
        return {};
    }
    return SplitArrayText(LoadObjectJson(world, ID));
}

void JsonSS::LoadSceneObjects(Engine::World& world, const std::string& ID,
                              const std::vector<Engine::Component*>& array) {
    const std::vector<std::string> items = LoadArray(world, ID);
    bool intact = true;
    // Pairs by position up to the shorter of the two: with 5 items and 3 components the last two
    // items are ignored, and with 3 items and 5 components the last two components stay as they
    // are.
    for (std::size_t i = 0; i < items.size() && i < array.size(); ++i) {
        if (!array[i]) {
            throw Engine::EngineError("LoadSceneObjects: an entry of the row under '" + ID +
                                      "' is empty");
        }
        intact &= PutBack(*array[i], items[i]);
    }
    // Reported once after the loop because the whole row shares a single file, which can be moved
    // aside only once.
    if (!intact) {
        ReportDamaged(world, FilePath(world, ID), std::string(kUnreadableValues), false);
    }
}

bool JsonSS::PassValuesToFields(Engine::Component& component, const std::string& json) {
    // A component without a segment keeps its values and counts as intact.
    if (json.empty()) {
        return true;
    }
    JsonValue object;
    try {
        // The segment is parsed whole before any field is set, so malformed JSON leaves the
        // component unchanged.
        object = ReadJson(json);
    } catch (const JsonError& error) {
        component.GetWorld().GetLog().Warning(error.what());
        return false;
    }
    bool intact = true;
    for (const JsonMember& member : object.members) {
        // Only field names are written as keys: anything else is what damage or another key
        // made of one.
        if (!IsFieldName(member.key)) {
            component.GetWorld().GetLog().Warning(
                "The key " + Printable(member.key) + " in the segment of " +
                component.Description().FullName() + " is not a field'component name");
            intact = false;
        }
    }
    // Walks the fields and not the members, so a key without a matching field has no effect, and a
    // field without a key reaches the setters as a null node.
    for (const Engine::FieldDescription* field : component.Description().AllFields()) {
        if (!IsStored(*field)) {
            continue;
        }
        const JsonValue* node = object.Find(field->Name());
        if (field->Type().kind == ValueKind::List) {
            intact &= SetArrayFieldValue(component, node, *field);
        } else {
            intact &= SetFieldValue(component, node, *field);
        }
    }
    return intact;
}

// What a missing key does depends on the kind: a Vector3 takes the default vector, a string
// becomes empty, and a codec kind keeps its value. A failed conversion is logged here and does not
// stop the other fields.
bool JsonSS::SetFieldValue(Engine::Component& component, const JsonValue* node,
                           const Engine::FieldDescription& field) {
    const Engine::ValueType& type = field.Type();
    void* value = field.Address(component);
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
            // Empty text stands for no stored value, so the field is left alone instead of being
            // decoded.
            if (!text.empty()) {
                DecodeStructure(type, text, value);
            }
        } else {
            ConvertText(type, NodeText(node), value);
        }
    } catch (const ConversionError& error) {
        component.GetWorld().GetLog().Warning(error.what());
        // A key a newer version added is missing from older files: that is no damage.
        return !node;
    }
    return true;
}

bool JsonSS::SetArrayFieldValue(Engine::Component& component, const JsonValue* node,
                                const Engine::FieldDescription& field) {
    // Either way the list keeps its elements, but only a node of the wrong kind counts as damage;
    // a missing one does not.
    if (!node || !node->Is(Kind::Array)) {
        return !node;
    }
    const Engine::ValueType& type = field.Type();
    std::vector<std::string> texts;
    for (const JsonValue& item : node->items) {
        // Brings the mixed tokens to one form for the converters: [1,true,"a"] gives "1", "True"
        // and "a". A null or nested item gives an empty text and so keeps its position.
        texts.push_back(NodeText(&item));
    }
    void* list = field.Address(component);
    try {
        if (!IsPrimitiveOrReference(*type.element)) {
            PutBackStructures(type, texts, list);
        } else if (IsSupportedListElement(*type.element)) {
            PutBackPrimitives(type, texts, list);
        } else {
            // Not counted as damage: the stored text may be sound, so the list stays as it is and
            // the file is not set aside for it.
            component.GetWorld().GetLog().Warning("Unsupported array type: " + type.element->name);
        }
    } catch (const ConversionError& error) {
        component.GetWorld().GetLog().Warning(error.what());
        return false;
    }
    return true;
}

}  // namespace Brennock::JsonSS
