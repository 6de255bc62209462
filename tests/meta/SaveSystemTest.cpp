/*
 * Runs the save system on real files in a temporary folder and checks when it loads, when it saves
 * and what it does with files it cannot read. The start-up load comes in the second frame, so most
 * tests step two frames before they touch the record; until then a save writes nothing. After
 * that, a call of Save(), losing the focus and quitting all write the record to ldata and the
 * settings to sdata. A restart is played by ending one GameRun and starting another on the same
 * folder. Known cipher settings in the key file let the tests encrypt files of their own and
 * decrypt what was saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/INeedReference.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"
#include "store/Base64.h"
#include "store/DamagedFiles.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"
#include "store/StoreKey.h"
#include "tests/meta/GameRun.h"
#include "tests/store/StoreFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Probe.h"

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using Engine::Ref;
using Engine::World;
using Testing::GameRun;
using Testing::kDt;
using Vitrok::PlayerStats;
using Vitrok::SaveSystem;
using Vitrok::SkinType;

// Holds one folder for all the runs of a test, with the key file already in it, so a second run
// finds what the first one saved.
class SaveSystemTest : public ::testing::Test {
protected:
    // The key has to be there before the first GameRun starts, because files are decrypted in the
    // tests with TestSettings().
    SaveSystemTest() { GiveTestKey(folder.Path()); }

    // Every run in the folder reads the test settings from its key file.
    static void GiveTestKey(const std::filesystem::path& runFolder) {
        Testing::WriteFile(runFolder / "store.key",
                           Brennock::JsonSS::KeyFileText(Testing::TestSettings()));
    }

    // Turns a store's id into its file: "ldata" becomes ldata.data in the test's folder.
    std::filesystem::path PathOf(const std::string& id) const {
        return folder.Path() / (id + ".data");
    }

    // Writes the fields directly, past the setters, so no change events are raised. The values
    // differ from the start values; a field that was not stored would therefore show after a
    // restart.
    static void SetEveryStoredField(PlayerStats& stats, Vitrok::Settings& settings) {
        stats._coins = 1234;
        stats._currentLevel = 17;
        stats._kingLevel = 5;
        stats._incomeLevel = 4;
        stats._skinBonusProgress = 0.65f;
        stats._playerSkin = SkinType::S4;
        stats._enemySkin = SkinType::S7;
        stats.PurchasedSkins = {SkinType::S1, SkinType::S4, SkinType::S2};
        stats.LastLogin = DateTime::FromCivil(2024, 3, 9, 8, 30, 15, DateTimeKind::Local);
        // EarnedCoins and PrevSkinProgress are not stored. They get values here so that the
        // restart can show them back at 0.
        stats.EarnedCoins = 55;
        stats.PrevSkinProgress = 0.4f;
        settings.Vibration = true;
        settings.Music = true;
    }

    Testing::TempFolder folder;
};

TEST_F(SaveSystemTest,
       FirstStartWithoutFilesLoadsAfterEveryStartHookChangesNothingAndRaisesOnEndLoad) {
    Testing::Journal events;  // outlives the world, whose end the probe records
    GameRun run(folder.Path());
    // A component later in the scene than the save system: its first-frame hook comes first.
    run.world.CreateObject("Late").AddComponent<Testing::Probe>(events, "late");
    const auto begin = SaveSystem::OnBeginLoad.Listen([&] { events.push_back("begin"); });
    const auto end = SaveSystem::OnEndLoad.Listen([&] { events.push_back("end"); });

    // The probe joins a scene that is already loaded, so Awake and OnEnable run at once, before
    // any frame.
    EXPECT_EQ(events, (Testing::Journal{"Awake:late", "OnEnable:late"}));
    run.Frames(1);
    EXPECT_EQ(events,
              (Testing::Journal{"Awake:late", "OnEnable:late", "Start:late", "Update:late"}));
    // In this frame the load follows the Update hooks: the probe's second Update is recorded
    // before begin.
    run.Frames(1);
    EXPECT_EQ(events, (Testing::Journal{"Awake:late", "OnEnable:late", "Start:late", "Update:late",
                                        "Update:late", "begin", "end"}))
        << "the load waits one whole frame after the first";
    run.Frames(5);
    EXPECT_EQ(std::count(events.begin(), events.end(), "end"), 1) << "the load runs once";

    EXPECT_EQ(run.stats->Coins(), 0);
    EXPECT_EQ(run.stats->CurrentLevel(), 0);
    EXPECT_EQ(run.stats->KingLevel(), 1);
    EXPECT_EQ(run.stats->IncomeLevel(), 1);
    // This skin comes from the first frame, not from a file; a load that finds nothing leaves it
    // in place.
    EXPECT_EQ(run.stats->PurchasedSkins, std::vector<SkinType>{SkinType::S1});
    EXPECT_TRUE(run.stats->LastLogin.IsZero());
    EXPECT_FALSE(run.settings->Vibration);
    // A missing record is the normal state of a first start, so it must be neither an error nor a
    // warning. The load creates no file either.
    EXPECT_TRUE(run.world.GetLog().Messages(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(run.world.GetLog().Messages(Engine::LogLevel::Warning).empty());
    EXPECT_FALSE(std::filesystem::exists(PathOf("ldata")));
}

TEST_F(SaveSystemTest, EveryStoredFieldSurvivesAQuitAndARestartButEarnedCoinsDoNot) {
    {
        GameRun first(folder.Path());
        first.Frames(2);
        SetEveryStoredField(*first.stats, *first.settings);
        // Quit makes the save. The two frames before it are needed, since a quit before the
        // start-up load would leave no files for the second run.
        first.world.Quit();
    }
    ASSERT_TRUE(std::filesystem::exists(PathOf("ldata")));
    ASSERT_TRUE(std::filesystem::exists(PathOf("sdata")));

    GameRun second(folder.Path());
    int coinEvents = 0;
    const auto coins = PlayerStats::OnCoinChange.Listen([&](int) { ++coinEvents; });
    second.Frames(2);
    const PlayerStats& stats = *second.stats;
    EXPECT_EQ(stats._coins, 1234);
    EXPECT_EQ(stats._currentLevel, 17);
    EXPECT_EQ(stats._kingLevel, 5);
    EXPECT_EQ(stats._incomeLevel, 4);
    // Compared exactly, not nearly: the text in the file must carry enough digits to give back the
    // same float.
    EXPECT_EQ(stats._skinBonusProgress, 0.65f);
    EXPECT_EQ(stats._playerSkin, SkinType::S4);
    EXPECT_EQ(stats._enemySkin, SkinType::S7);
    EXPECT_EQ(stats.PurchasedSkins,
              (std::vector<SkinType>{SkinType::S1, SkinType::S4, SkinType::S2}));
    // Nothing in a GameRun stamps the time of a save, so the moment set by hand comes back
    // unchanged.
    EXPECT_EQ(stats.LastLogin, DateTime::FromCivil(2024, 3, 9, 8, 30, 15, DateTimeKind::Local));
    EXPECT_EQ(stats.LastLogin.kind, DateTimeKind::Local);
    EXPECT_EQ(stats.EarnedCoins, 0);
    EXPECT_EQ(stats.PrevSkinProgress, 0.0f);
    EXPECT_TRUE(second.settings->Vibration);
    EXPECT_TRUE(second.settings->Music);
    EXPECT_EQ(coinEvents, 0) << "a load writes the fields directly";
    EXPECT_TRUE(second.world.GetLog().Messages(Engine::LogLevel::Warning).empty());
}

TEST_F(SaveSystemTest, ALoadedSkinListWithoutTheFirstSkinStaysWithoutIt) {
    {
        GameRun first(folder.Path());
        first.Frames(2);
        // The second run gets S1 in its first frame and loads in its second. The stored list must
        // replace that one, not be merged with it, or the result would hold S1 as well.
        first.stats->PurchasedSkins = {SkinType::S5};
        first.saveSystem->Save();
    }
    GameRun second(folder.Path());
    second.Frames(2);
    EXPECT_EQ(second.stats->PurchasedSkins, std::vector<SkinType>{SkinType::S5});
}

TEST_F(SaveSystemTest, SettingsOnAnInactiveObjectAreFoundAndStored) {
    // The true makes the settings' object inactive before the references are gathered, so this
    // also covers a search that skips inactive objects.
    GameRun run(folder.Path(), true);
    run.Frames(2);
    run.settings->Vibration = true;
    run.saveSystem->Save();
    // The whole text is compared, which fixes the format: the type's name, then the JSON between
    // bars, with bools as the quoted words True and False.
    EXPECT_EQ(*Brennock::JsonSS::DecryptStoreText(Testing::ReadFile(PathOf("sdata")),
                                                  Testing::TestSettings()),
              R"(Vitrok.Settings:|{"Vibration":"True","Music":"False"}|)");
}

TEST_F(SaveSystemTest, LosingFocusSavesBothFilesBetweenTheSaveEventsAndGainingItDoesNothing) {
    GameRun run(folder.Path());
    run.Frames(2);
    std::vector<std::string> events;
    const auto begin = SaveSystem::OnBeginSave.Listen([&] {
        // The offline income stamps the save time here, before anything is written.
        run.stats->LastLogin = run.world.GetClock().Now();
        // Noting whether the file exists shows the order: at the first save it is not there yet
        // when OnBeginSave is raised, but both files are there at OnEndSave.
        events.push_back(std::filesystem::exists(PathOf("ldata")) ? "begin:written"
                                                                  : "begin:empty");
    });
    const auto end = SaveSystem::OnEndSave.Listen([&] {
        const bool both =
            std::filesystem::exists(PathOf("ldata")) && std::filesystem::exists(PathOf("sdata"));
        events.push_back(both ? "end:written" : "end:missing");
    });

    run.world.GetClock().Set(DateTime::FromCivil(2024, 1, 1, 10, 0, 0, DateTimeKind::Local));
    // Losing the focus saves before SetFocus returns, so the file can be read on the next line.
    run.world.SetFocus(false);
    const std::string firstSave = Testing::ReadFile(PathOf("ldata"));
    run.world.SetFocus(true);
    run.world.GetClock().Set(DateTime::FromCivil(2024, 1, 1, 11, 0, 0, DateTimeKind::Local));
    run.world.SetFocus(false);
    EXPECT_EQ(events, (std::vector<std::string>{"begin:empty", "end:written", "begin:written",
                                                "end:written"}));
    // Between the two saves only LastLogin changes, from 10:00 to 11:00. The files could not
    // differ if the listener's stamp came too late to be written.
    EXPECT_NE(Testing::ReadFile(PathOf("ldata")), firstSave) << "each save stamps a new time";

    // With the file removed, a save on gaining the focus would bring it back, and the event count
    // would rise above 4.
    std::filesystem::remove(PathOf("ldata"));
    run.world.SetFocus(true);
    EXPECT_FALSE(std::filesystem::exists(PathOf("ldata")));
    EXPECT_EQ(events.size(), 4u);
}

TEST_F(SaveSystemTest, NothingIsSavedBeforeTheStartUpLoadHasRun) {
    {
        GameRun first(folder.Path());
        first.Frames(2);
        // Level 22 is the mark to be kept. A save made too early would put the start value 0 in
        // its place.
        first.stats->_currentLevel = 22;
        first.saveSystem->Save();
    }
    const std::string record = Testing::ReadFile(PathOf("ldata"));
    const std::string settings = Testing::ReadFile(PathOf("sdata"));
    // Quit, lose focus and save by hand in the first frame and in the one before the load.
    for (int frames = 0; frames < 2; ++frames) {
        GameRun early(folder.Path());
        int begun = 0;
        const auto begin = SaveSystem::OnBeginSave.Listen([&] { ++begun; });
        early.Frames(frames);
        // Save() returns true although it writes nothing here: having nothing to do yet does not
        // count as a failure, and the quit below reports none either.
        EXPECT_TRUE(early.saveSystem->Save());
        early.world.SetFocus(false);
        early.world.Quit();
        // Not even OnBeginSave is raised, so listeners that stamp the record are not called before
        // it is loaded.
        EXPECT_EQ(begun, 0) << frames;
        EXPECT_TRUE(early.world.GetApplication().Failure().empty()) << frames;
    }
    // Compared byte for byte, so a rewrite with other values in either file would show.
    EXPECT_EQ(Testing::ReadFile(PathOf("ldata")), record);
    EXPECT_EQ(Testing::ReadFile(PathOf("sdata")), settings);
}

TEST_F(SaveSystemTest, AFinalSaveThatFailsIsReportedAndTheOtherFileIsStillSaved) {
    GameRun run(folder.Path());
    run.Frames(2);
    // Leaves a whole record on disk first, for the failing saves to put at risk; its size also
    // confirms that it will not fit under the limit set below.
    run.saveSystem->Save();
    const std::string record = Testing::ReadFile(PathOf("ldata"));
    run.stats->_currentLevel = 30;
    run.settings->Music = true;
    {
        // Room for the settings' file, not for the record's.
        const Testing::FileSizeLimit fullDisk(200);
        ASSERT_LT(Testing::ReadFile(PathOf("sdata")).size(), 200u);
        ASSERT_GT(record.size(), 200u);
        // The first of two failing saves. It is logged but sets no failure for the program, while
        // the one made by Quit does; together they give the 2 errors counted at the end.
        run.world.SetFocus(false);
        EXPECT_TRUE(run.world.GetApplication().Failure().empty())
            << "a save that fails while the game goes on is tried again at the next";
        run.world.Quit();
    }
    // The old record is intact after two failed writes, so a save must not cut or overwrite the
    // existing file before the new content is complete. The settings next to it hold the new Music
    // value.
    EXPECT_EQ(Testing::ReadFile(PathOf("ldata")), record);
    EXPECT_EQ(*Brennock::JsonSS::DecryptStoreText(Testing::ReadFile(PathOf("sdata")),
                                                  Testing::TestSettings()),
              R"(Vitrok.Settings:|{"Vibration":"False","Music":"True"}|)");
    const std::string& failure = run.world.GetApplication().Failure();
    EXPECT_NE(failure.find("the last save failed"), std::string::npos) << failure;
    EXPECT_NE(failure.find("File too large"), std::string::npos) << failure;
    EXPECT_NE(failure.find("Free some space"), std::string::npos) << failure;
    EXPECT_EQ(run.world.GetLog().Count(Engine::LogLevel::Error,
                                       "The progress could not be saved in 'ldata'"),
              2u);
}

TEST_F(SaveSystemTest, AListenerSubscribedAfterTheStartUpLoadWaitsForTheNextLoad) {
    GameRun run(folder.Path());
    run.Frames(3);
    int heard = 0;
    const auto late = SaveSystem::OnEndLoad.Listen([&] { ++heard; });
    run.Frames(3);
    EXPECT_EQ(heard, 0);
    // Load() can be called again after the start-up load and raises OnEndLoad before it returns.
    // No save was made in this folder, so the event comes even when there is no file to read.
    run.saveSystem->Load();
    EXPECT_EQ(heard, 1);
}

// ---- Files the game may find -------------------------------------------------------------

std::string Encrypted(const std::string& text) {
    return Brennock::JsonSS::EncryptStoreText(text, Testing::TestSettings());
}

// Puts fields into the record's segment: "_coins":"999" gives
// Vitrok.PlayerStats:|{"_coins":"999"}|, the text before encryption. The fields are not checked,
// so broken JSON can be passed as well.
std::string RecordText(const std::string& fields) {
    return "Vitrok.PlayerStats:|{" + fields + "}|";
}

// A case sets either error or warning, not both. An error means that no record could be made out
// in the file; a warning means that the record was found but its JSON or its values were bad.
struct BadFile {
    std::string name;
    std::string content;
    std::string error;    // expected once among the errors, or empty
    std::string warning;  // expected among the warnings, or empty
};

std::vector<BadFile> BadRecordFiles() {
    // 999 coins and level 9 differ from what the test expects after the load, so values leaking
    // out of a damaged file would be seen.
    const std::string validText = RecordText(R"("_coins":"999","_currentLevel":"9")");
    const std::string valid = Encrypted(validText);
    // Differs from the test settings in the password alone, so the file is well formed but does
    // not decrypt with the run's key.
    Brennock::JsonSS::CipherSettings other = Testing::TestSettings();
    other.password = "Another0Secret42";
    std::string randomBytes;
    // A fixed pattern rather than real chance, so a failure can be repeated: 11, 84, 157, 230, 47
    // and so on. As 73 is odd, no byte value comes twice in 200 steps.
    for (int i = 0; i < 200; ++i) {
        randomBytes += static_cast<char>((i * 73 + 11) % 256);
    }
    // In CBC mode, flipping bits in one block flips the same bits in the next block's plain text.
    // The text has 57 characters and 57 % 16 = 9, so the padding is 7 bytes of value 7; 7 ^ 7
    // makes the last one 0, which is not a valid padding length.
    std::string cipher = *Brennock::JsonSS::DecodeBase64(valid);
    // The last byte of the block before the padding, changed so that the padding byte reads 0.
    cipher[cipher.size() - 17] ^= static_cast<char>(16 - validText.size() % 16);
    const std::string corrupted = "Datafile is corrupted!";
    // The Base64 case of 20 bytes fails because 20 is not a multiple of the 16-byte block. Cases
    // built with Encrypted get past the cipher, so what is tested there is the reading of
    // segments, JSON and single values.
    return {
        {"empty", "", corrupted, ""},
        {"not Base64", "%%% definitely not Base64 %%%", corrupted, ""},
        {"not whole blocks", Brennock::JsonSS::EncodeBase64(std::string(20, 'z')), corrupted, ""},
        {"wrong padding", Brennock::JsonSS::EncodeBase64(cipher), corrupted, ""},
        {"other settings",
         Brennock::JsonSS::EncryptStoreText(RecordText(R"("_coins":"999")"), other), corrupted, ""},
        {"random bytes", randomBytes, corrupted, ""},
        {"cut short", valid.substr(0, valid.size() / 2), corrupted, ""},
        {"malformed JSON", Encrypted(RecordText(R"("_coins":"999",)")), "", "JSON: "},
        {"wrong types",
         Encrypted(RecordText(R"("_coins":["999"],"_playerSkin":{"a":1},"PurchasedSkins":"S2")")),
         "", "Cannot convert '' to int32"},
        {"wrong skin text", Encrypted(RecordText(R"("_playerSkin":"S2","PurchasedSkins":["x"])")),
         "", "Cannot decode Vitrok.SkinType"},
        {"huge numbers",
         Encrypted(RecordText(R"("_coins":"99999999999999999999","_skinBonusProgress":"1e999",)"
                              R"("_playerSkin":"99999999999","LastLogin":"99999999999999999999")")),
         "", "too large or too small"},
        {"deep nesting",
         Encrypted(RecordText("\"_coins\":" + std::string(100000, '[') + std::string(100000, ']'))),
         "", "nesting deeper than"},
        {"no segment", Encrypted("just some text"), corrupted, ""},
        {"another object's segment", Encrypted(R"(Vitrok.Settings:|{"Music":"True"}|)"), corrupted,
         ""},
    };
}

// A file that cannot be read, or holds values that cannot be, is moved aside whole at the load
// (what could be read is loaded), and the next save writes a new one beside the copy.
TEST_F(SaveSystemTest, BadRecordFilesLoadWithoutHarmAndAreNeverLost) {
    // Each case has a folder of its own, so the one damaged copy found later can only come from
    // its file.
    for (const BadFile& bad : BadRecordFiles()) {
        Testing::TempFolder runFolder;
        GiveTestKey(runFolder.Path());
        const std::filesystem::path record = runFolder.Path() / "ldata.data";
        Testing::WriteFile(record, bad.content);
        // A good settings file beside the bad record shows that one unreadable file does not end
        // the load.
        Testing::WriteFile(runFolder.Path() / "sdata.data",
                           Encrypted(R"(Vitrok.Settings:|{"Vibration":"True","Music":"True"}|)"));
        GameRun run(runFolder.Path());
        // Set before the load and different from the start values: a bad value must leave the
        // field as it was, not reset it to 0 or to the first skin.
        run.stats->_coins = 5;
        run.stats->_playerSkin = SkinType::S3;
        run.stats->_skinBonusProgress = 0.5f;
        int ended = 0;
        const auto end = SaveSystem::OnEndLoad.Listen([&] { ++ended; });
        run.Frames(2);

        const Engine::Log& log = run.world.GetLog();
        EXPECT_EQ(ended, 1) << bad.name;
        EXPECT_EQ(run.stats->_coins, 5) << bad.name;
        EXPECT_EQ(run.stats->_currentLevel, 0) << bad.name;
        EXPECT_EQ(run.stats->_playerSkin, SkinType::S3) << bad.name;
        EXPECT_EQ(run.stats->_skinBonusProgress, 0.5f) << bad.name;
        // Two cases store a bad PurchasedSkins. The list must then stay as the first frame made
        // it, neither emptied nor partly filled.
        EXPECT_EQ(run.stats->PurchasedSkins, std::vector<SkinType>{SkinType::S1}) << bad.name;
        EXPECT_TRUE(run.stats->LastLogin.IsZero()) << bad.name;
        EXPECT_TRUE(run.settings->Vibration) << bad.name << ": the next file is still loaded";
        const std::vector<std::string> errors = log.Messages(Engine::LogLevel::Error);
        const std::vector<std::filesystem::path> copies = Brennock::JsonSS::DamagedCopies(record);
        ASSERT_EQ(copies.size(), 1u) << bad.name;
        EXPECT_EQ(Testing::ReadFile(copies[0]), bad.content) << bad.name;
        // The load moves the file away and writes nothing in its place; a new one appears only
        // with the save below.
        EXPECT_FALSE(std::filesystem::exists(record)) << bad.name;
        // The move itself is logged as one error in all cases. Where the file as a whole was
        // unreadable, that error comes before it, which makes two.
        ASSERT_EQ(errors.size(), bad.error.empty() ? 1u : 2u) << bad.name;
        if (!bad.error.empty()) {
            EXPECT_EQ(errors.front(), bad.error) << bad.name;
        }
        EXPECT_NE(errors.back().find("moved to '" + copies[0].string() + "'"), std::string::npos)
            << bad.name << ": " << errors.back();
        if (!bad.warning.empty()) {
            EXPECT_GE(log.Count(Engine::LogLevel::Warning, bad.warning), 1u) << bad.name;
        }

        run.saveSystem->Save();
        // The new file must hold the full record as it is in memory, including the 5 coins kept
        // through the failed load.
        EXPECT_EQ(
            *Brennock::JsonSS::DecryptStoreText(Testing::ReadFile(record), Testing::TestSettings()),
            Brennock::JsonSS::JsonSS::GetObjectJson(*run.stats))
            << bad.name;
        // The same list as before the save: the copy is neither removed nor joined by a second
        // one.
        EXPECT_EQ(Brennock::JsonSS::DamagedCopies(record), copies) << bad.name;
    }
}

// Uses a bare world, because a GameRun would add the record and the settings whose absence is
// tested here.
TEST_F(SaveSystemTest, MissingReferencesAreReportedAsConfigurationErrors) {
    World world;
    world.GetLog().SetSink({});
    world.GetApplication().SetPersistentDataPath(folder.Path());
    world.LoadScene([](World& w) { w.CreateObject("SaveSystem").AddComponent<SaveSystem>(); });
    Brennock::RefSystem::UpdateSceneReferences(world);
    // Two steps reach the frame of the start-up load, so the empty references are met in use too.
    // Each message is still expected exactly once.
    world.Step(kDt);
    world.Step(kDt);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "Vitrok.SaveSystem"), 1u);
    EXPECT_EQ(world.GetLog().Count(Engine::LogLevel::Error, "Ref<Vitrok::PlayerStats> is empty"),
              1u);
}

}  // namespace
