/*
 * Supplies the components that the text store's tests save and load. The components list their
 * fields in Describe, with a name, a member pointer and two independent flags: Public and the
 * Saveable mark. The registered type name and the field names end up in the saved text, for
 * example Inventory:|{"a":"8","b":"0"}|, so renaming one changes what the tests expect. Keeper
 * adds hooks for a save and a load, and Derived adds a field to a base class.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/DateTime.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "store/ISaveable.h"
#include "store/Saveable.h"

// Components of the shapes the store's examples use, and one of every field kind.
namespace Testing {

class SettingsManager : public Engine::Component {
    ENGINE_COMPONENT("SettingsManager", SettingsManager, Engine::Component)

public:
    int LevelAmount = 0;
    float SoundVolume = 0.0f;
    std::string PlayerName;

private:
    static void Describe(Engine::TypeBuilder<SettingsManager>& type) {
        type.Field("LevelAmount", &SettingsManager::LevelAmount).Public().Mark<Saveable>();
        type.Field("SoundVolume", &SettingsManager::SoundVolume).Public().Mark<Saveable>();
        type.Field("PlayerName", &SettingsManager::PlayerName).Public().Mark<Saveable>();
    }
};

class Inventory : public Engine::Component {
    ENGINE_COMPONENT("Inventory", Inventory, Engine::Component)

public:
    int a = 0;
    int b = 0;

private:
    // The saved text the tests expect holds the fields in the order given here, a before b.
    static void Describe(Engine::TypeBuilder<Inventory>& type) {
        type.Field("a", &Inventory::a).Public().Mark<Saveable>();
        type.Field("b", &Inventory::b).Public().Mark<Saveable>();
    }
};

// Same fields, a type name that ends with "Inventory".
class GameInventory : public Engine::Component {
    // A search for Inventory: would also hit the end of Game.Inventory:, so this type shows
    // whether the store compares whole names.
    ENGINE_COMPONENT("Game.Inventory", GameInventory, Engine::Component)

public:
    int a = 0;
    int b = 0;

private:
    static void Describe(Engine::TypeBuilder<GameInventory>& type) {
        type.Field("a", &GameInventory::a).Public().Mark<Saveable>();
        type.Field("b", &GameInventory::b).Public().Mark<Saveable>();
    }
};

class Placed : public Engine::Component {
    ENGINE_COMPONENT("Testing.Placed", Placed, Engine::Component)

public:
    Engine::Vector3 _myPos{0.0f, 0.0f, 0.0f};
    std::vector<int> my_array;

private:
    static void Describe(Engine::TypeBuilder<Placed>& type) {
        type.Field("_myPos", &Placed::_myPos).Public().Mark<Saveable>();
        type.Field("my_array", &Placed::my_array).Public().Mark<Saveable>();
    }
};

// Plum leaves a gap: its value 7 is not its position 2, so a number taken from the position would
// show.
enum class Fruit : std::int32_t { Apple = 0, Pear = 1, Plum = 7 };

// A nested value and not a component; it is reached through the fields crate and crates of Kinds.
struct Crate {
    int count = 0;
    float weight = 0.0f;
    std::string label;
    Fruit fruit = Fruit::Apple;
    std::vector<double> sizes;

    // Compares all five members, the floating-point ones exactly, so a test can compare a whole
    // crate after a round trip.
    bool operator==(const Crate&) const = default;

    static void Describe(Engine::TypeBuilder<Crate>& type) {
        type.Field("count", &Crate::count).Public();
        type.Field("weight", &Crate::weight).Public();
        type.Field("label", &Crate::label).Public();
        type.Field("fruit", &Crate::fruit).Public();
        type.Field("sizes", &Crate::sizes).Public();
    }
};

// One marked field of every kind the store knows, and fields it must pass over.
class Kinds : public Engine::Component {
    ENGINE_COMPONENT("Testing.Kinds", Kinds, Engine::Component)

public:
    bool flag = false;
    char letter = 'a';
    // A number whose C++ type is a character type, unlike letter, where the character is the
    // value: 65 here is a number, while the same bits in letter are 'A'.
    std::int8_t tiny = 0;
    std::uint32_t count = 0;
    // Can hold values past 2^53 that a double cannot represent exactly, such as 2^53 + 1.
    std::int64_t big = 0;
    float single = 0.0f;
    double precise = 0.0;
    std::string text;
    Engine::Vector3 position{0.0f, 0.0f, 0.0f};
    Engine::Vector2 offset{0.0f, 0.0f};
    Engine::Color tint;
    Engine::Quaternion turn{1.0f, 0.0f, 0.0f, 0.0f};
    Fruit fruit = Fruit::Apple;
    Crate crate;
    Engine::DateTime when;
    std::vector<int> ints;
    std::vector<std::int64_t> longs;
    std::vector<std::uint8_t> bytes;
    std::vector<float> singles;
    std::vector<double> doubles;
    std::vector<std::string> texts;
    std::vector<Fruit> fruits;
    std::vector<Crate> crates;
    std::vector<Engine::Vector3> points;
    std::vector<std::int16_t> shorts;  // an element type the store does not put back
    int unmarked = 0;                  // public, without the mark
    int hidden = 0;                    // marked, not public

private:
    static void Describe(Engine::TypeBuilder<Kinds>& type) {
        type.Field("flag", &Kinds::flag).Public().Mark<Saveable>();
        type.Field("letter", &Kinds::letter).Public().Mark<Saveable>();
        type.Field("tiny", &Kinds::tiny).Public().Mark<Saveable>();
        type.Field("count", &Kinds::count).Public().Mark<Saveable>();
        type.Field("big", &Kinds::big).Public().Mark<Saveable>();
        type.Field("single", &Kinds::single).Public().Mark<Saveable>();
        type.Field("precise", &Kinds::precise).Public().Mark<Saveable>();
        type.Field("text", &Kinds::text).Public().Mark<Saveable>();
        type.Field("position", &Kinds::position).Public().Mark<Saveable>();
        type.Field("offset", &Kinds::offset).Public().Mark<Saveable>();
        type.Field("tint", &Kinds::tint).Public().Mark<Saveable>();
        type.Field("turn", &Kinds::turn).Public().Mark<Saveable>();
        type.Field("fruit", &Kinds::fruit).Public().Mark<Saveable>();
        type.Field("crate", &Kinds::crate).Public().Mark<Saveable>();
        type.Field("when", &Kinds::when).Public().Mark<Saveable>();
        type.Field("ints", &Kinds::ints).Public().Mark<Saveable>();
        type.Field("longs", &Kinds::longs).Public().Mark<Saveable>();
        type.Field("bytes", &Kinds::bytes).Public().Mark<Saveable>();
        type.Field("singles", &Kinds::singles).Public().Mark<Saveable>();
        type.Field("doubles", &Kinds::doubles).Public().Mark<Saveable>();
        type.Field("texts", &Kinds::texts).Public().Mark<Saveable>();
        type.Field("fruits", &Kinds::fruits).Public().Mark<Saveable>();
        type.Field("crates", &Kinds::crates).Public().Mark<Saveable>();
        type.Field("points", &Kinds::points).Public().Mark<Saveable>();
        type.Field("shorts", &Kinds::shorts).Public().Mark<Saveable>();
        // Has Public without the mark, and hidden the mark without Public, so a filter that looks
        // at one flag alone would let one of them in.
        type.Field("unmarked", &Kinds::unmarked).Public();
        // Public is left out in the description alone; the C++ member is public, so that a test
        // can set and read it.
        type.Field("hidden", &Kinds::hidden).Mark<Saveable>();
    }
};

class Base : public Engine::Component {
    ENGINE_COMPONENT("Testing.Base", Base, Engine::Component)

public:
    int inherited = 0;

private:
    static void Describe(Engine::TypeBuilder<Base>& type) {
        type.Field("inherited", &Base::inherited).Public().Mark<Saveable>();
    }
};

class Derived : public Base {
    // The third argument names Base as the parent; Describe below lists own and leaves inherited
    // to Base.
    ENGINE_COMPONENT("Testing.Derived", Derived, Base)

public:
    int own = 0;

private:
    static void Describe(Engine::TypeBuilder<Derived>& type) {
        type.Field("own", &Derived::own).Public().Mark<Saveable>();
    }
};

// Moves a value the store cannot reach through a marked field, and writes down its hooks.
class Keeper : public Engine::Component, public ISaveable {
    ENGINE_COMPONENT("Testing.Keeper", Keeper, Engine::Component)

public:
    int secretPlace = 0;  // stands for state the store does not reach, such as a position
    int stored = 0;
    // Not owned, and null means that nothing is written down. Several keepers can share one
    // vector, which then shows the order of their hooks.
    std::vector<std::string>* journal = nullptr;

    // The copy has to be made before the store reads stored, or the old number would be saved.
    void OnSave() override {
        stored = secretPlace;
        Note("OnSave");
    }
    // The mirror of OnSave: stored must hold the loaded number by now, or an old one is copied
    // back.
    void OnLoad() override {
        secretPlace = stored;
        Note("OnLoad");
    }

private:
    // Gives lines such as OnSave:7 for a stored value of 7; OnSave copies before it calls this, so
    // the line shows the new value.
    void Note(const std::string& hook) {
        if (journal) {
            journal->push_back(hook + ":" + std::to_string(stored));
        }
    }
    static void Describe(Engine::TypeBuilder<Keeper>& type) {
        type.Field("stored", &Keeper::stored).Public().Mark<Saveable>();
    }
};

}  // namespace Testing
