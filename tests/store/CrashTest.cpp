/*
 * Kills a process while it saves, over and over, and checks that the record on disk still loads
 * and its balance does not go back. The parent forks a child that saves rising balances into the
 * shared folder, kills it after a random pause, then loads the file in its own world. The balance
 * it loads sets where the next child starts, so one number links the rounds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "meta/PlayerStats.h"
#include "store/AtomicFile.h"
#include "store/JsonSS.h"
#include "tests/store/StoreFixture.h"

namespace {

using Brennock::JsonSS::JsonSS;

// The child: saves the record under "ldata" as fast as it can, with a rising balance, until it
// is killed.
[[noreturn]] void SaveForever(const std::filesystem::path& folder, int firstCoins) {
    // The child is a copy of the test process, so an exception escaping here would carry on into
    // the test's own code. _exit ends it without running the parent's exit handlers, and the
    // status 2 makes the parent's WIFSIGNALED check fail.
    try {
        Engine::World world;
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(folder);
        JsonSS::SetCipherSettings(world, Testing::kPassword, Testing::TestIv());
        auto& stats = world.CreateObject("Player").AddComponent<Vitrok::PlayerStats>();
        stats.PurchasedSkins = {Vitrok::SkinType::S1, Vitrok::SkinType::S2};
        for (int coins = firstCoins;; ++coins) {
            stats._coins = coins;
            JsonSS::SaveSceneObject("ldata", stats);
        }
    } catch (...) {
        _exit(2);
    }
}

class CrashTest : public Testing::StoreTest {
protected:
    std::size_t Temporaries() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            count += Brennock::JsonSS::IsTemporaryFileName(entry.path().filename().string());
        }
        return count;
    }
};

TEST_F(CrashTest, AKilledSaveLeavesAFileThatDecryptsAndLoads) {
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> pause(200, 8000);  // microseconds
    int lastCoins = 0;
    int kills = 0;
    int insideAWrite = 0;  // kills that left a temporary file: the save was cut in the middle
    std::size_t leftBehind = 0;
    // The loop ends at 400 kills or after 12 seconds, whichever comes first; the checks after it
    // demand enough kills to mean something.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(12);
    while (kills < 400 && std::chrono::steady_clock::now() < deadline) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SaveForever(folder.Path(), lastCoins + 1);
        }
        if (kills == 0) {
            // Let the first child write a file before the first kill.
            while (!std::filesystem::exists(PathOf("ldata"))) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting until the child is gone means that nothing writes to the folder while the
        // temporaries are counted and the record is loaded.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << status;
        ++kills;
        const std::size_t temporaries = Temporaries();
        // Leftovers pile up during the loop, so a rise marks a save cut short: from 3 to 4 counts,
        // 4 and again 4 does not.
        insideAWrite += temporaries > leftBehind ? 1 : 0;
        leftBehind = temporaries;

        auto& stats = world.CreateObject("Loaded").AddComponent<Vitrok::PlayerStats>();
        JsonSS::LoadSceneObject("ldata", stats);
        ASSERT_EQ(AllErrors(), 0u) << "after kill " << kills;
        ASSERT_EQ(AllWarnings(), 0u) << "after kill " << kills;
        // Equality is allowed because a child may die before its first save completes. With
        // lastCoins at 40 the child starts at 41, so 40 is still correct, while 39 would mean a
        // lost save.
        ASSERT_GE(stats._coins, lastCoins) << "after kill " << kills;
        ASSERT_EQ(stats.PurchasedSkins,
                  (std::vector<Vitrok::SkinType>{Vitrok::SkinType::S1, Vitrok::SkinType::S2}));
        lastCoins = stats._coins;
    }
    EXPECT_GE(kills, 30);
    EXPECT_GT(insideAWrite, 0);
    EXPECT_GT(lastCoins, 0);

    // What the killed writers left is cleared away by the next program that holds the folder.
    Brennock::JsonSS::RemoveLeftoverTemporaryFiles(folder.Path());
    EXPECT_EQ(Temporaries(), 0u);
    // A fresh component shows that the cleanup removed the temporaries and left the record itself.
    auto& stats = world.CreateObject("Loaded").AddComponent<Vitrok::PlayerStats>();
    JsonSS::LoadSceneObject("ldata", stats);
    EXPECT_EQ(stats._coins, lastCoins);
}

}  // namespace
