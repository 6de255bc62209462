/*
 * Pins down the text that JsonSS stores for scene objects and how it is read back. An object's
 * text is a run of segments, one per stored component, each a type name followed by :|{...}|
 * around the fields as JSON; a row wraps each object's text in *{ and }*. The tests fill
 * components, save or format them, compare the text exactly, and load it into other components.
 * Some write a text by hand to reach input that a save would not produce. Trouble during a load
 * shows as warnings in the world's log, which the tests count by their wording.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "meta/PlayerStats.h"
#include "meta/Settings.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"
#include "tests/store/StoreComponents.h"
#include "tests/store/StoreFixture.h"

namespace {

using Brennock::JsonSS::JsonSS;
using Engine::DateTime;
using Engine::DateTimeKind;
using Testing::Fruit;

class FieldStore : public Testing::StoreTest {
protected:
    // Each call makes a new object. A component's text covers its whole object, so two components
    // made here never end up in the same text.
    template <class T>
    T& Make(const std::string& name = "Object") {
        return world.CreateObject(name).AddComponent<T>();
    }
    // The text stored under `id`, decrypted with the test settings.
    std::string Stored(const std::string& id) const {
        // The result is dereferenced without a check, so call this for an identifier whose file
        // was written with the test settings.
        return *Brennock::JsonSS::DecryptStoreText(Testing::ReadFile(PathOf(id)),
                                                   Testing::TestSettings());
    }
    // Goes round the saving code, so a test can store a text with any framing it likes.
    void Store(const std::string& id, const std::string& text) const {
        Testing::WriteFile(PathOf(id),
                           Brennock::JsonSS::EncryptStoreText(text, Testing::TestSettings()));
    }
};

// ---- The worked examples, byte for byte --------------------------------------------------

TEST_F(FieldStore, SettingsObjectText) {
    auto& settings = Make<Vitrok::Settings>();
    settings.Vibration = true;
    settings.Music = false;
    JsonSS::SaveSceneObject("sdata", settings);
    // Primitive fields are written as quoted texts, a bool as "True" or "False", not as JSON's own
    // true and false.
    EXPECT_EQ(Stored("sdata"), R"(Vitrok.Settings:|{"Vibration":"True","Music":"False"}|)");
}

TEST_F(FieldStore, ComponentInNoNamespaceWithIntegerFloatAndEmptyText) {
    auto& manager = Make<Testing::SettingsManager>();
    manager.LevelAmount = 7;
    manager.SoundVolume = 0.73f;
    JsonSS::SaveSceneObject("manager", manager);
    // The stored type name is not the C++ one: this class lives in the Testing namespace here, yet
    // its segment carries no prefix. Files are matched by that name.
    EXPECT_EQ(Stored("manager"),
              R"(SettingsManager:|{"LevelAmount":"7","SoundVolume":"0.73","PlayerName":""}|)");
}

TEST_F(FieldStore, RowOfTwoObjectsAndItsLoad) {
    auto& first = Make<Testing::Inventory>("First");
    auto& second = Make<Testing::Inventory>("Second");
    first.a = 3;
    first.b = 33;
    second.a = 5;
    second.b = 1;
    JsonSS::SaveSceneObjects(world, "row", {&first, &second});
    // Objects follow the order of the list with nothing between them, which is why }* and *{ meet
    // as }**{.
    EXPECT_EQ(Stored("row"),
              R"(*{Inventory:|{"a":"3","b":"33"}|}**{Inventory:|{"a":"5","b":"1"}|}*)");

    // Items keep their braces and lose the asterisks around them.
    EXPECT_EQ(JsonSS::LoadArray(world, "row"),
              (std::vector<std::string>{R"({Inventory:|{"a":"3","b":"33"}|})",
                                        R"({Inventory:|{"a":"5","b":"1"}|})"}));
    auto& copyA = Make<Testing::Inventory>();
    auto& copyB = Make<Testing::Inventory>();
    auto& surplus = Make<Testing::Inventory>();
    surplus.a = 99;
    JsonSS::LoadSceneObjects(world, "row", {&copyA, &copyB, &surplus});
    EXPECT_EQ(copyA.a, 3);
    EXPECT_EQ(copyA.b, 33);
    EXPECT_EQ(copyB.a, 5);
    EXPECT_EQ(copyB.b, 1);
    EXPECT_EQ(surplus.a, 99) << "surplus targets are left unchanged";

    // Saving an empty list still writes a file, as Stored() could not read one otherwise.
    JsonSS::SaveSceneObjects(world, "empty", {});
    EXPECT_EQ(Stored("empty"), "");
}

TEST_F(FieldStore, VectorAndIntegerArrayMembers) {
    auto& placed = Make<Testing::Placed>();
    placed._myPos = {1.5f, 0.0f, -2.0f};
    placed.my_array = {1, 2, 3};
    // Vectors and integer lists hold bare JSON numbers, while a single integer field is quoted.
    EXPECT_EQ(JsonSS::GetObjectJson(placed),
              R"(Testing.Placed:|{"_myPos":[1.5,0,-2],"my_array":[1,2,3]}|)");
}

TEST_F(FieldStore, FloatsAreWidenedWhereTheyBecomeJsonNumbers) {
    auto& placed = Make<Testing::Placed>();
    // The nearest float to 0.1 is 0.10000000149011612 as a double, and 15 significant digits of
    // that give 0.100000001490116. The float's own short text, 0.1, is not used for vectors.
    placed._myPos = {0.1f, 0.73f, 1e-5f};
    EXPECT_EQ(
        JsonSS::GetObjectJson(placed),
        R"(Testing.Placed:|{"_myPos":[0.100000001490116,0.730000019073486,9.99999974737875E-06],"my_array":[]}|)");
    // A list item goes through its text form ("0.1") and the lone-token reader instead.
    auto& kinds = Make<Testing::Kinds>();
    kinds.singles = {0.1f, 1.5f, 1e-5f};
    EXPECT_NE(JsonSS::GetObjectJson(kinds).find(R"("singles":[0.1,1.5,1E-05])"), std::string::npos);
}

TEST_F(FieldStore, LocalDateInAZoneTwoHoursAheadOfUniversalTime) {
    // POSIX zone strings count westwards, so "<+02>-2" is two hours ahead of universal time and
    // "<-05>5", used further down, is five behind.
    const Testing::ZoneGuard zone("<+02>-2");
    auto& stats = Make<Vitrok::PlayerStats>();
    stats.LastLogin = DateTime::FromCivil(2021, 5, 1, 12, 0, 0, DateTimeKind::Local);
    const std::string text = JsonSS::GetObjectJson(stats);
    // Noon here is 10:00 universal time, or 637554600000000000 ticks. A local date also has bit 63
    // set, so the sum read as a signed number is -8585817436854775808.
    EXPECT_NE(text.find(R"("LastLogin":"-8585817436854775808")"), std::string::npos) << text;

    auto& loaded = Make<Vitrok::PlayerStats>();
    JsonSS::LoadSceneObject(loaded, text);
    EXPECT_EQ(loaded.LastLogin.ticks, stats.LastLogin.ticks);
    EXPECT_EQ(loaded.LastLogin.kind, DateTimeKind::Local);
}

TEST_F(FieldStore, DatesKeepTheirKindAndALocalTimeItsInstantAcrossZones) {
    auto& kinds = Make<Testing::Kinds>();
    auto& loaded = Make<Testing::Kinds>();
    const DateTime unspecified =
        DateTime::FromCivil(2020, 2, 29, 23, 59, 59, DateTimeKind::Unspecified);
    kinds.when = unspecified;
    JsonSS::LoadSceneObject(loaded, JsonSS::GetObjectJson(kinds));
    EXPECT_EQ(loaded.when.ticks, unspecified.ticks);
    EXPECT_EQ(loaded.when.kind, DateTimeKind::Unspecified);

    kinds.when = DateTime::FromCivil(2020, 2, 29, 23, 59, 59, DateTimeKind::Utc);
    const std::string universalText = JsonSS::GetObjectJson(kinds);
    // Bit 62 marks a universal time. The ticks lie below it, so adding 2 to the 62nd sets the bit
    // without touching them.
    EXPECT_NE(
        universalText.find("\"when\":\"" + std::to_string(kinds.when.ticks + (1LL << 62)) + "\""),
        std::string::npos);
    JsonSS::LoadSceneObject(loaded, universalText);
    EXPECT_EQ(loaded.when.kind, DateTimeKind::Utc);
    EXPECT_EQ(loaded.when.ticks, kinds.when.ticks);

    std::string localText;
    {
        const Testing::ZoneGuard zone("<+02>-2");
        kinds.when = DateTime::FromCivil(2021, 5, 1, 12, 0, 0, DateTimeKind::Local);
        localText = JsonSS::GetObjectJson(kinds);
    }
    const Testing::ZoneGuard zone("<-05>5");
    JsonSS::LoadSceneObject(loaded, localText);
    EXPECT_EQ(loaded.when.kind, DateTimeKind::Local);
    EXPECT_EQ(loaded.when, DateTime::FromCivil(2021, 5, 1, 5, 0, 0, DateTimeKind::Local))
        << "10:00 universal time is 05:00 five hours behind it";
}

TEST_F(FieldStore, PlayerRecordSegment) {
    auto& stats = Make<Vitrok::PlayerStats>();
    stats._coins = 120;
    stats._currentLevel = 4;
    stats._kingLevel = 2;
    stats._incomeLevel = 3;
    stats._skinBonusProgress = 0.25f;
    // EarnedCoins and PrevSkinProgress are given values to show that they stay out of the text
    // below.
    stats.EarnedCoins = 9;
    stats.PrevSkinProgress = 0.5f;
    stats._playerSkin = Vitrok::SkinType::S3;
    stats._enemySkin = Vitrok::SkinType::S9;
    stats.PurchasedSkins = {Vitrok::SkinType::S1, Vitrok::SkinType::S3};
    // Skins are written as numbers counted from zero, S3 as 2 and S9 as 8. In a list they stay
    // quoted, unlike plain integers. A date that was never set is written as 0.
    EXPECT_EQ(
        JsonSS::GetObjectJson(stats),
        R"(Vitrok.PlayerStats:|{"_coins":"120","_currentLevel":"4","_kingLevel":"2","_incomeLevel":"3",)"
        R"("_skinBonusProgress":"0.25","_playerSkin":"2","_enemySkin":"8","PurchasedSkins":["0","2"],)"
        R"("LastLogin":"0"}|)");
}

// ---- Field kinds ---------------------------------------------------------------------------

TEST_F(FieldStore, EveryKindSurvivesASaveAndALoad) {
    auto& kinds = Make<Testing::Kinds>();
    kinds.flag = true;
    kinds.letter = 'Q';
    kinds.tiny = -100;
    // Too large for a signed 32-bit integer, so a detour through int would show. The bytes 128 and
    // 255 below do the same for signed bytes.
    kinds.count = 4000000000u;
    kinds.big = -9000000000000000000LL;
    kinds.single = 3.14159f;
    kinds.precise = 2.718281828459045;
    // The brace and the bar are kept apart on purpose: side by side they would end the segment
    // early.
    kinds.text = "quote \" brace } bar | tab \t é";
    kinds.position = {1.25f, -0.1f, 3e7f};
    kinds.offset = {0.1f, -7.0f};
    kinds.tint = {0.2f, 0.4f, 0.6f, 1.0f};
    kinds.turn = Engine::Quaternion(0.5f, 0.5f, -0.5f, 0.5f);
    kinds.fruit = Fruit::Plum;
    kinds.crate = {12, 0.3f, "pears", Fruit::Pear, {1.0 / 3.0, 2.5}};
    kinds.when = DateTime::FromCivil(1999, 12, 31, 23, 59, 58, DateTimeKind::Utc);
    kinds.ints = {-1, 0, 2147483647};
    // 123456789012345 has 15 digits, the most that a number in a list keeps.
    kinds.longs = {-5, 123456789012345LL};
    kinds.bytes = {0, 128, 255};
    kinds.singles = {0.1f, -2.5f};
    kinds.doubles = {0.5, -1e-10};
    kinds.texts = {"alpha", "beta"};
    kinds.fruits = {Fruit::Pear, Fruit::Apple, Fruit::Plum};
    kinds.crates = {{1, 1.5f, "a", Fruit::Plum, {}}, {2, 0.1f, "b", Fruit::Apple, {9.75}}};
    kinds.points = {{1.0f, 2.0f, 3.0f}, {0.1f, 0.2f, 0.3f}};
    JsonSS::SaveSceneObject("kinds", kinds);

    auto& loaded = Make<Testing::Kinds>();
    JsonSS::LoadSceneObject("kinds", loaded);
    // Comparing the whole list proves that no other field warned. This one warning comes from the
    // list of 16-bit integers, which is written but cannot be loaded.
    EXPECT_EQ(world.GetLog().Messages(Engine::LogLevel::Warning),
              std::vector<std::string>{"Unsupported array type: int16"});
    EXPECT_EQ(loaded.flag, true);
    EXPECT_EQ(loaded.letter, 'Q');
    EXPECT_EQ(loaded.tiny, -100);
    EXPECT_EQ(loaded.count, 4000000000u);
    EXPECT_EQ(loaded.big, -9000000000000000000LL);
    EXPECT_EQ(loaded.single, 3.14159f);
    // The value set above has 16 significant digits, so its last two, 45, come back rounded to 5.
    EXPECT_EQ(loaded.precise, 2.71828182845905) << "64-bit floats keep 15 significant digits";
    EXPECT_EQ(loaded.text, kinds.text);
    // Nine significant digits are enough to identify a float, so the 15 written for a vector's
    // parts bring back the same values.
    EXPECT_EQ(loaded.position, kinds.position);
    EXPECT_EQ(loaded.offset, kinds.offset);
    EXPECT_EQ(loaded.tint, kinds.tint);
    EXPECT_EQ(loaded.turn, kinds.turn);
    EXPECT_EQ(loaded.fruit, Fruit::Plum);
    EXPECT_EQ(loaded.crate, kinds.crate);
    EXPECT_EQ(loaded.when.ticks, kinds.when.ticks);
    EXPECT_EQ(loaded.when.kind, DateTimeKind::Utc);
    EXPECT_EQ(loaded.ints, kinds.ints);
    EXPECT_EQ(loaded.longs, kinds.longs);
    EXPECT_EQ(loaded.bytes, kinds.bytes);
    EXPECT_EQ(loaded.singles, kinds.singles);
    EXPECT_EQ(loaded.doubles, kinds.doubles);
    EXPECT_EQ(loaded.texts, kinds.texts);
    EXPECT_EQ(loaded.fruits, kinds.fruits);
    EXPECT_EQ(loaded.crates, kinds.crates);
    EXPECT_EQ(loaded.points, kinds.points);
}

TEST_F(FieldStore, OnlyPublicMarkedFieldsAreStoredOwnFieldsBeforeInheritedOnes) {
    auto& kinds = Make<Testing::Kinds>();
    kinds.unmarked = 5;
    kinds.hidden = 6;
    const std::string text = JsonSS::GetObjectJson(kinds);
    EXPECT_EQ(text.find("unmarked"), std::string::npos);
    EXPECT_EQ(text.find("hidden"), std::string::npos);

    // Fields of the base class share the derived type's segment, in the text as well as on
    // loading.
    auto& derived = Make<Testing::Derived>();
    derived.own = 1;
    derived.inherited = 2;
    EXPECT_EQ(JsonSS::GetObjectJson(derived), R"(Testing.Derived:|{"own":"1","inherited":"2"}|)");
    auto& loaded = Make<Testing::Derived>();
    JsonSS::LoadSceneObject(loaded, R"(Testing.Derived:|{"own":"3","inherited":"4"}|)");
    EXPECT_EQ(loaded.own, 3);
    EXPECT_EQ(loaded.inherited, 4);
}

TEST_F(FieldStore, ListsOfTextsComeBackThroughTheLoneTokenReader) {
    auto& kinds = Make<Testing::Kinds>();
    // Six texts go in and five come back: "007" turns into the number 7, "true" and "FALSE" into
    // booleans that load as True and False, "x y" loses its space, and "null" disappears, so later
    // items move up.
    kinds.texts = {"007", "true", "null", "x y", "word", "FALSE"};
    const std::string text = JsonSS::GetObjectJson(kinds);
    EXPECT_NE(text.find(R"("texts":[7,true,"xy","word",false])"), std::string::npos) << text;
    auto& loaded = Make<Testing::Kinds>();
    JsonSS::LoadSceneObject(loaded, text);
    EXPECT_EQ(loaded.texts, (std::vector<std::string>{"7", "True", "xy", "word", "False"}));
}

TEST_F(FieldStore, EmptyListsAreWrittenAndLoadedAsEmpty) {
    auto& kinds = Make<Testing::Kinds>();
    const std::string text = JsonSS::GetObjectJson(kinds);
    EXPECT_NE(text.find(R"("ints":[],"longs":[])"), std::string::npos);
    auto& loaded = Make<Testing::Kinds>();
    // The lists start filled because a key with an empty array empties the list, whereas a missing
    // key leaves it as it was.
    loaded.ints = {1, 2};
    loaded.fruits = {Fruit::Pear};
    JsonSS::LoadSceneObject(loaded, text);
    EXPECT_TRUE(loaded.ints.empty());
    EXPECT_TRUE(loaded.fruits.empty());
}

TEST_F(FieldStore, LongIntegersBeyondFifteenDigitsDoNotComeBack) {
    auto& kinds = Make<Testing::Kinds>();
    kinds.longs = {1234567890123456789LL};
    const std::string text = JsonSS::GetObjectJson(kinds);
    // List numbers are written with 15 significant digits, so this 19-digit integer gets an
    // exponent, which the integer reader refuses. The target then keeps its old list.
    EXPECT_NE(text.find(R"("longs":[1.23456789012346E+18])"), std::string::npos) << text;
    auto& loaded = Make<Testing::Kinds>();
    loaded.longs = {4};
    JsonSS::LoadSceneObject(loaded, text);
    EXPECT_EQ(loaded.longs, std::vector<std::int64_t>{4});
    EXPECT_EQ(Warnings("Cannot convert '1.23456789012346E+18' to int64"), 1u);
}

TEST_F(FieldStore, UnsupportedListElementTypesAreReportedAndLeftAlone) {
    auto& kinds = Make<Testing::Kinds>();
    kinds.shorts = {1, 2};
    const std::string text = JsonSS::GetObjectJson(kinds);
    EXPECT_NE(text.find(R"("shorts":[1,2])"), std::string::npos);
    auto& loaded = Make<Testing::Kinds>();
    // Writing and loading differ for this element type: the array appears in the text, but the
    // target keeps its 9.
    loaded.shorts = {9};
    JsonSS::LoadSceneObject(loaded, text);
    EXPECT_EQ(loaded.shorts, std::vector<std::int16_t>{9});
    EXPECT_EQ(Warnings("Unsupported array type: int16"), 1u);
}

TEST_F(FieldStore, MissingKeysFollowEachKindsRule) {
    auto& kinds = Make<Testing::Kinds>();
    kinds.position = {1.0f, 2.0f, 3.0f};
    kinds.text = "kept?";
    kinds.count = 7;
    kinds.flag = true;
    kinds.fruit = Fruit::Pear;
    kinds.crate.count = 4;
    kinds.ints = {5};
    // One key is present, so every other field shows what a missing key does to its kind.
    JsonSS::LoadSceneObject(kinds, R"(Testing.Kinds:|{"letter":"z"}|)");
    EXPECT_EQ(kinds.letter, 'z');
    EXPECT_EQ(kinds.position, Engine::Vector3(0.0f, 0.0f, 0.0f)) << "a vector becomes zero";
    EXPECT_EQ(kinds.text, "") << "a text becomes empty";
    EXPECT_EQ(kinds.count, 7u) << "a number is left unchanged";
    EXPECT_EQ(kinds.flag, true);
    EXPECT_EQ(kinds.fruit, Fruit::Pear) << "a structure is left unchanged";
    EXPECT_EQ(kinds.crate.count, 4);
    EXPECT_EQ(kinds.ints, std::vector<int>{5}) << "a list is left unchanged";
    // A lower bound, since the number of warnings grows with the number of primitive fields in the
    // component.
    EXPECT_GE(Warnings("Cannot convert ''"), 5u) << "each primitive without its key warns";
}

TEST_F(FieldStore, VectorsReadFromArraysOrObjects) {
    auto& kinds = Make<Testing::Kinds>();
    JsonSS::LoadSceneObject(kinds, R"(Testing.Kinds:|{"position":[1,2]}|)");
    // Parts missing from a short array become 0.
    EXPECT_EQ(kinds.position, Engine::Vector3(1.0f, 2.0f, 0.0f));
    // In object form a missing y is 0 as well, and a quoted number is accepted.
    JsonSS::LoadSceneObject(kinds, R"(Testing.Kinds:|{"position":{"x":4,"z":"5.5"}}|)");
    EXPECT_EQ(kinds.position, Engine::Vector3(4.0f, 0.0f, 5.5f));
    // The same component is used throughout, so the zeros show that a text in place of a vector
    // overwrites the old (4, 0, 5.5).
    JsonSS::LoadSceneObject(kinds, R"(Testing.Kinds:|{"position":"1,2,3"}|)");
    EXPECT_EQ(kinds.position, Engine::Vector3(0.0f, 0.0f, 0.0f));
}

TEST_F(FieldStore, ValuesThatDoNotConvertWarnAndLeaveTheirFieldsTheNextOnesLoad) {
    // One key with its bad value, and a part of the warning it must cause exactly once.
    struct Case {
        std::string json;
        std::string warning;
    };
    // Several values sit just past a limit: 4294967296 is 2 to the 32nd, and 4611686018427387903
    // is 2 to the 62nd less one, which leaves both kind bits clear and gives ticks far beyond year
    // 9999. Structures are stored as JSON inside a quoted text, hence the escaped quotes. In a
    // list one bad item rejects the whole: [1,"two",3] leaves {7}.
    const std::vector<Case> cases = {
        {R"("count":"many")", "Cannot convert 'many' to uint32"},
        {R"("count":"-1")", "Cannot convert '-1' to uint32"},
        {R"("tiny":"300")", "Cannot convert '300' to int8"},
        {R"("big":"99999999999999999999")", "too large or too small"},
        {R"("single":"1e39")", "Cannot convert '1e39' to float32"},
        {R"("flag":"yes")", "Cannot convert 'yes' to bool"},
        {R"("letter":"two")", "Cannot convert 'two' to char"},
        {R"("when":"soon")", "Cannot convert 'soon' to DateTime"},
        {R"("when":"4611686018427387903")", "outside year 1 to year 9999"},
        {R"("fruit":"pear")", "Cannot decode Testing.Fruit"},
        {R"("fruit":"4294967296")", "too large or too small"},
        {R"("fruit":"1.5")", "expected an integer"},
        {R"("crate":"{\"count\":\"x\"}")", "Cannot decode int32"},
        {R"("tint":"[1,2]")", "Cannot decode Color"},
        {R"("ints":[1,"two",3])", "Cannot convert 'two' to int32"},
        {R"("fruits":["1","x"])", "Cannot decode Testing.Fruit"},
        {R"("points":["{\"x\":1e99}"])", "too large"},
    };
    // Gives the fields values other than their defaults, so that one reset to zero would be
    // noticed. The position is left out because a missing key sets a vector to zero anyway.
    const auto fill = [](Testing::Kinds& kinds) {
        kinds.count = 1;
        kinds.tiny = 2;
        kinds.big = 3;
        kinds.single = 4.0f;
        kinds.flag = true;
        kinds.letter = 'k';
        kinds.when = DateTime{5, DateTimeKind::Utc};
        kinds.fruit = Fruit::Pear;
        kinds.crate = {6, 0.5f, "c", Fruit::Plum, {}};
        kinds.tint = {0.1f, 0.2f, 0.3f, 0.4f};
        kinds.ints = {7};
        kinds.fruits = {Fruit::Plum};
        kinds.points.assign(1, Engine::Vector3(1.0f, 1.0f, 1.0f));
    };
    auto& before = Make<Testing::Kinds>();
    fill(before);
    for (const Case& c : cases) {
        // Without this the warnings of earlier cases would be counted again.
        world.GetLog().Clear();
        auto& kinds = Make<Testing::Kinds>();
        fill(kinds);
        // The good field comes after the bad one, so it loads only if reading goes on past the
        // failure.
        JsonSS::LoadSceneObject(kinds, "Testing.Kinds:|{" + c.json + R"(,"text":"next"})" + "|");
        const std::vector<std::string> warnings =
            world.GetLog().Messages(Engine::LogLevel::Warning);
        // Primitives missing from the short text warn too, so the check counts by wording and not
        // by the total.
        EXPECT_EQ(Warnings(c.warning), 1u)
            << c.json << ": " << (warnings.empty() ? "" : warnings[0]);
        EXPECT_EQ(kinds.text, "next") << c.json;
        EXPECT_EQ(kinds.count, before.count) << c.json;
        EXPECT_EQ(kinds.tiny, before.tiny) << c.json;
        EXPECT_EQ(kinds.big, before.big) << c.json;
        EXPECT_EQ(kinds.single, before.single) << c.json;
        EXPECT_EQ(kinds.flag, before.flag) << c.json;
        EXPECT_EQ(kinds.letter, before.letter) << c.json;
        EXPECT_EQ(kinds.when.ticks, before.when.ticks) << c.json;
        EXPECT_EQ(kinds.fruit, before.fruit) << c.json;
        EXPECT_EQ(kinds.crate, before.crate) << c.json;
        EXPECT_EQ(kinds.tint, before.tint) << c.json;
        EXPECT_EQ(kinds.ints, before.ints) << c.json;
        EXPECT_EQ(kinds.fruits, before.fruits) << c.json;
        EXPECT_EQ(kinds.points, before.points) << c.json;
    }
}

TEST_F(FieldStore, MalformedOrDeepJsonLeavesTheComponentAndWarns) {
    // The first three break the syntax after a readable count of 5. The last is well formed, so
    // its 5000 nested arrays are refused for their depth.
    const std::vector<std::string> bad = {
        R"({"count":"5",})",
        R"({"count":"5"]})",
        R"({"count":5 "x"})",
        "{\"count\":" + std::string(5000, '[') + std::string(5000, ']') + "}",
    };
    for (const std::string& json : bad) {
        world.GetLog().Clear();
        auto& kinds = Make<Testing::Kinds>();
        kinds.count = 1;
        // Each text ends in }| and so is found as a segment. The count stays 1, not 5: nothing is
        // applied until the whole JSON has been parsed.
        JsonSS::LoadSceneObject(kinds, "Testing.Kinds:|" + json + "|");
        EXPECT_EQ(kinds.count, 1u) << json.substr(0, 30);
        EXPECT_EQ(Warnings("JSON: "), 1u) << json.substr(0, 30);
    }
    // Without its closing "}|" a segment is not found at all: nothing to read, nothing to say.
    world.GetLog().Clear();
    auto& kinds = Make<Testing::Kinds>();
    kinds.count = 1;
    JsonSS::LoadSceneObject(kinds, std::string(R"(Testing.Kinds:|{"count":"5"|)"));
    EXPECT_EQ(kinds.count, 1u);
    EXPECT_TRUE(world.GetLog().Entries().empty());
}

// ---- Segments and hooks ----------------------------------------------------------------------

TEST_F(FieldStore, TwoComponentsOfOneTypeBothWriteAndBothReadTheFirstSegment) {
    Engine::GameObject& object = world.CreateObject("Twice");
    auto& first = object.AddComponent<Testing::Inventory>();
    auto& second = object.AddComponent<Testing::Inventory>();
    first.a = 1;
    second.a = 2;
    const std::string text = JsonSS::GetObjectJson(first);
    EXPECT_EQ(text, R"(Inventory:|{"a":"1","b":"0"}|Inventory:|{"a":"2","b":"0"}|)");
    // Cleared so that the 1 expected below can only come from the load. Reading takes the first
    // matching segment, so the 2 this component wrote is not restored.
    second.a = 0;
    JsonSS::LoadSceneObject(second, text);
    EXPECT_EQ(first.a, 1);
    EXPECT_EQ(second.a, 1);
}

TEST_F(FieldStore, AShorterNameIsFoundInsideALongerOnesSegmentWhenThatComesFirst) {
    Engine::GameObject& object = world.CreateObject("Both");
    // The order of adding matters: this component's segment is written first, so the search for
    // the shorter name meets it before the plain one's.
    auto& game = object.AddComponent<Testing::GameInventory>();
    auto& plain = object.AddComponent<Testing::Inventory>();
    game.a = 10;
    plain.a = 20;
    const std::string text = JsonSS::GetObjectJson(plain);
    game.a = 0;
    plain.a = 0;
    JsonSS::LoadSceneObject(plain, text);
    EXPECT_EQ(game.a, 10);
    EXPECT_EQ(plain.a, 10)
        << "the plain search finds \"Inventory:|{\" inside \"Game.Inventory:|{\"";
}

TEST_F(FieldStore, SaveHooksRunBeforeAnyFieldIsReadAndLoadHooksAfterAllAreWritten) {
    std::vector<std::string> journal;
    Engine::GameObject& object = world.CreateObject("Hooks");
    auto& keeper = object.AddComponent<Testing::Keeper>();
    auto& inventory = object.AddComponent<Testing::Inventory>();
    keeper.journal = &journal;
    keeper.secretPlace = 77;
    inventory.a = 1;
    JsonSS::SaveSceneObject("hooks", inventory);
    // The test never sets the stored field itself. Its 77 shows that the save hook copied
    // secretPlace into it before the fields were read.
    EXPECT_EQ(Stored("hooks"), R"(Testing.Keeper:|{"stored":"77"}|Inventory:|{"a":"1","b":"0"}|)");

    // Cleared so that the 77 below has to come back through the load hook, which runs once the
    // fields are in place.
    keeper.secretPlace = 0;
    JsonSS::LoadSceneObject("hooks", inventory);
    EXPECT_EQ(keeper.secretPlace, 77);
    EXPECT_EQ(journal, (std::vector<std::string>{"OnSave:77", "OnLoad:77"}));

    journal.clear();
    // A text that is not empty counts as a load even if no component finds its segment in it.
    JsonSS::LoadSceneObject(inventory, std::string("no segment here"));
    EXPECT_EQ(journal, std::vector<std::string>{"OnLoad:77"}) << "hooks run without a segment";
    journal.clear();
    JsonSS::LoadSceneObject(inventory, std::string());
    JsonSS::LoadSceneObject("never-saved", inventory);
    EXPECT_TRUE(journal.empty()) << "an empty text runs no hook";
}

TEST_F(FieldStore, SegmentsAndItemsAreFoundAsTheFramingSays) {
    auto& inventory = Make<Testing::Inventory>();
    JsonSS::SaveSceneObject("single", inventory);
    EXPECT_TRUE(JsonSS::LoadArray(world, "single").empty())
        << "a single object's file has no items";
    EXPECT_TRUE(JsonSS::LoadArray(world, "missing").empty());

    // Text before, between and after the items is skipped, and the last item is dropped because it
    // has no closing }*.
    Store("framed", R"(junk*{Inventory:|{"a":"1"}|}*between*{Inventory:|{"a":"2"}|}*tail*{open)");
    EXPECT_EQ(
        JsonSS::LoadArray(world, "framed"),
        (std::vector<std::string>{R"({Inventory:|{"a":"1"}|})", R"({Inventory:|{"a":"2"}|})"}));

    // A text holding "}|" cuts its segment short: what follows is not read.
    inventory.a = 5;
    JsonSS::LoadSceneObject(inventory, R"(Inventory:|{"b":"x}|","a":"9"}|)");
    // The segment ends inside the value of b, leaving {"b":"x} with an open string, so the 9 never
    // reaches this field.
    EXPECT_EQ(inventory.a, 5);
}

}  // namespace
