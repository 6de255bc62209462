// What a player's folder holds after the ordinary accidents of a real machine: a record of level
// 22 and 563 coins, the settings and the key file, something done to them, then one run of the
// game that loads (unless it quits first) and quits. Each case says what must be on disk after.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "store/DamagedFiles.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"
#include "store/StoreKey.h"
#include "tests/meta/GameRun.h"
#include "tests/store/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using Brennock::JsonSS::CipherSettings;
using Brennock::JsonSS::JsonSS;
using Testing::ReadFile;
using Testing::WriteFile;

// What is at a store's path after the run.
enum class Afterwards {
    Untouched,  // exactly what was there before the run, and no copy made
    Carried,    // what it held was loaded and saved again
    Fresh,      // what was there is kept aside whole; a new file holds the start values
};

struct Accident {
    std::string name;
    std::function<void(const fs::path& folder)> happen;
    Afterwards record;      // ldata.data
    Afterwards settings;    // sdata.data
    std::string logged;     // among the errors, or empty for none at all
    bool keyFails = false;  // the program is to end with a failure saying what to do
    int framesBeforeQuit = 3;
    bool rootIgnores = false;  // root reads it all the same: nothing to see
};

// The identity of what is at a path, a link itself and not what it points at.
std::optional<std::pair<dev_t, ino_t>> Identity(const fs::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return std::make_pair(info.st_dev, info.st_ino);
}

void Replace(const fs::path& path, const std::function<void(const fs::path&)>& make) {
    fs::remove(path);
    make(path);
}

std::function<void(const fs::path&)> OnRecord(std::function<void(const fs::path&)> make) {
    return [make](const fs::path& folder) { Replace(folder / "ldata.data", make); };
}

std::function<void(const fs::path&)> OnKey(std::function<void(const fs::path&)> make) {
    return [make](const fs::path& folder) { Replace(folder / "store.key", make); };
}

void Fifo(const fs::path& path) {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

std::function<void(const fs::path&)> LinkTo(fs::path target) {
    return [target](const fs::path& path) { fs::create_symlink(target, path); };
}

void Sparse(const fs::path& path) {
    WriteFile(path, "");
    fs::resize_file(path, std::uintmax_t{2} << 30);
}

// Changes the file's bytes in place.
std::function<void(const fs::path&)> Edit(std::string file,
                                          std::function<void(std::string&)> change) {
    return [file, change](const fs::path& folder) {
        std::string bytes = ReadFile(folder / file);
        change(bytes);
        fs::remove(folder / file);
        WriteFile(folder / file, bytes);
    };
}

std::vector<Accident> Accidents() {
    using enum Afterwards;
    const auto nothing = [](const fs::path&) {};
    const std::string corrupted = "Datafile is corrupted!";
    return {
        {"a quit after the load", nothing, Carried, Carried, ""},
        {"a quit in the first frame", nothing, Untouched, Untouched, "", false, 0},
        {"a quit in the frame before the load", nothing, Untouched, Untouched, "", false, 1},
        {"the record without read permission",
         [](const fs::path& folder) { fs::permissions(folder / "ldata.data", fs::perms::none); },
         Fresh, Carried, "Permission denied", false, 3, true},
        {"the record a link to /dev/zero", OnRecord(LinkTo("/dev/zero")), Fresh, Carried,
         "a character device"},
        {"the record a FIFO", OnRecord(Fifo), Fresh, Carried, "a FIFO"},
        {"the record a sparse file of 2 GB", OnRecord(Sparse), Fresh, Carried, "larger than"},
        {"the record a link to nothing", OnRecord(LinkTo("gone.data")), Fresh, Carried,
         "a link to nothing"},
        {"the record cut short",
         Edit("ldata.data", [](std::string& bytes) { bytes.resize(bytes.size() / 2); }), Fresh,
         Carried, corrupted},
        // One Base64 character changed for another garbles a block of the text; where that
        // block holds a segment's name, a key or its JSON, the file is known to be damaged (the
        // format has no checksum to tell a changed number).
        {"one byte at the start of the record changed",
         Edit("ldata.data", [](std::string& bytes) { bytes[0] = bytes[0] == 'A' ? 'B' : 'A'; }),
         Fresh, Carried, "without a segment of Vitrok.PlayerStats"},
        {"one byte inside the record's keys changed",
         Edit("ldata.data", [](std::string& bytes) { bytes[68] = bytes[68] == 'A' ? 'B' : 'A'; }),
         Fresh, Carried, "values it holds are damaged"},
        {"a line break after the record, as an editor adds",
         Edit("ldata.data", [](std::string& bytes) { bytes += "\n"; }), Carried, Carried, ""},
        {"the settings damaged, the record whole",
         Edit("sdata.data", [](std::string& bytes) { bytes = "x" + bytes; }), Carried, Fresh,
         corrupted},
        {"the key file missing", [](const fs::path& folder) { fs::remove(folder / "store.key"); },
         Fresh, Fresh, "is missing, but the save file"},
        {"another valid key file", OnKey([](const fs::path& key) {
             WriteFile(key,
                       Brennock::JsonSS::KeyFileText(Brennock::JsonSS::GenerateCipherSettings()));
         }),
         Fresh, Fresh, corrupted},
        {"one hex digit of the initialization vector changed",
         Edit("store.key", [](std::string& key) { key[17] = key[17] == '0' ? '1' : '0'; }), Fresh,
         Fresh, "without a segment of Vitrok.PlayerStats"},
        {"the key file a link to nothing", OnKey(LinkTo("gone.key")), Untouched, Untouched,
         "a link to nothing", true},
        {"the key file a FIFO", OnKey(Fifo), Untouched, Untouched, "a FIFO", true},
        {"the key file a link to /dev/zero", OnKey(LinkTo("/dev/zero")), Untouched, Untouched,
         "a character device", true},
        {"the key file a link to /dev/urandom", OnKey(LinkTo("/dev/urandom")), Untouched, Untouched,
         "a character device", true},
        {"the key file a sparse file of 2 GB", OnKey(Sparse), Untouched, Untouched, "larger than",
         true},
        {"the key file without its last line",
         Edit("store.key", [](std::string& key) { key.resize(17); }), Untouched, Untouched,
         "must hold two lines", true},
    };
}

class SaveAccidents : public ::testing::Test {
protected:
    SaveAccidents() {
        // The real key file of the folder, made by the first run.
        Testing::GameRun first(folder.Path());
        first.Frames(3);
        first.stats->_currentLevel = 22;
        first.stats->_coins = 563;
        first.settings->Vibration = true;
        first.world.Quit();
    }

    // The text of a store as the key on disk reads it; none when it does not.
    static std::optional<std::string> Stored(const fs::path& store, const fs::path& key) {
        const CipherSettings settings = Brennock::JsonSS::ParseKeyFile(ReadFile(key), key);
        return Brennock::JsonSS::DecryptStoreText(ReadFile(store), settings);
    }

    Testing::TempFolder folder;
};

TEST_F(SaveAccidents, NoAccidentLosesWhatTheFilesHeld) {
    const bool root = geteuid() == 0;
    for (const Accident& accident : Accidents()) {
        if (accident.rootIgnores && root) {
            continue;
        }
        SCOPED_TRACE(accident.name);
        Testing::TempFolder run;
        fs::copy(folder.Path(), run.Path(), fs::copy_options::recursive);
        accident.happen(run.Path());
        const fs::path key = run.Path() / "store.key";
        const std::optional<std::pair<dev_t, ino_t>> keyBefore = Identity(key);
        const std::string keyText =
            fs::is_regular_file(key) && fs::file_size(key) < 1024 ? ReadFile(key) : std::string();
        struct Store {
            fs::path path;
            Afterwards afterwards;
            std::string holds;  // in the text carried over
            std::string fresh;  // in the text of the start values
            std::optional<std::pair<dev_t, ino_t>> before;
        };
        std::vector<Store> stores = {
            {run.Path() / "ldata.data",
             accident.record,
             R"("_currentLevel":"22")",
             R"("_currentLevel":"0")",
             {}},
            {run.Path() / "sdata.data",
             accident.settings,
             R"("Vibration":"True")",
             R"("Vibration":"False")",
             {}},
        };
        for (Store& store : stores) {
            store.before = Identity(store.path);
        }

        {
            Testing::GameRun game(run.Path());
            game.Frames(accident.framesBeforeQuit);
            game.world.Quit();
            const Engine::Log& log = game.world.GetLog();
            const std::string& failure = game.world.GetApplication().Failure();
            if (accident.logged.empty()) {
                EXPECT_TRUE(log.Messages(Engine::LogLevel::Error).empty())
                    << log.Messages(Engine::LogLevel::Error).front();
            } else {
                EXPECT_GE(log.Count(Engine::LogLevel::Error, accident.logged), 1u);
            }
            EXPECT_EQ(!failure.empty(), accident.keyFails) << failure;
            if (accident.keyFails) {
                EXPECT_NE(failure.find(key.string()), std::string::npos) << failure;
            }
        }

        if (accident.keyFails || accident.name.find("key file missing") == std::string::npos) {
            EXPECT_EQ(Identity(key), keyBefore) << "the key file stays";
            if (!keyText.empty()) {
                EXPECT_EQ(ReadFile(key), keyText);
            }
        }
        for (const Store& store : stores) {
            SCOPED_TRACE(store.path.filename().string());
            const std::vector<fs::path> copies = Brennock::JsonSS::DamagedCopies(store.path);
            switch (store.afterwards) {
                case Afterwards::Untouched:
                    EXPECT_EQ(Identity(store.path), store.before);
                    EXPECT_TRUE(copies.empty());
                    break;
                case Afterwards::Carried: {
                    EXPECT_TRUE(copies.empty());
                    const std::optional<std::string> text = Stored(store.path, key);
                    ASSERT_TRUE(text);
                    EXPECT_NE(text->find(store.holds), std::string::npos) << *text;
                    break;
                }
                case Afterwards::Fresh: {
                    ASSERT_EQ(copies.size(), 1u);
                    EXPECT_EQ(Identity(copies[0]), store.before) << "moved aside, not copied";
                    const std::optional<std::string> text = Stored(store.path, key);
                    ASSERT_TRUE(text);
                    EXPECT_NE(text->find(store.fresh), std::string::npos) << *text;
                    break;
                }
            }
        }
    }
}

}  // namespace
