// Saving and loading both of the game's files ("ldata" and "sdata") through the save system,
// as a quit or a loss of focus and the start-up load do. Files go to a fresh temporary folder;
// every write is synced to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/INeedReference.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"
#include "store/JsonSS.h"
#include "store/StoreCipher.h"

namespace {

class Game {
public:
    Game() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vitrok-bench-XXXXXX").string();
        _folder = mkdtemp(pattern.data());
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(_folder);
        Brennock::JsonSS::JsonSS::SetCipherSettings(world, "Bench0Password12", {});
        world.LoadScene([this](Engine::World& w) {
            stats = &w.CreateObject("Player").AddComponent<Vitrok::PlayerStats>();
            w.CreateObject("Settings").AddComponent<Vitrok::Settings>();
            saveSystem = &w.CreateObject("SaveSystem").AddComponent<Vitrok::SaveSystem>();
        });
        Brennock::RefSystem::UpdateSceneReferences(world);
        // The start-up load runs in the second frame; nothing is saved before it.
        world.Step(1.0f / 60.0f);
        world.Step(1.0f / 60.0f);
        stats->_coins = 123456;
        stats->_currentLevel = 87;
        stats->PurchasedSkins = {Vitrok::SkinType::S1, Vitrok::SkinType::S4, Vitrok::SkinType::S9,
                                 Vitrok::SkinType::S2, Vitrok::SkinType::S6};
        stats->LastLogin = world.GetClock().Now();
    }
    ~Game() { std::filesystem::remove_all(_folder); }

    Engine::World world;
    Vitrok::PlayerStats* stats = nullptr;
    Vitrok::SaveSystem* saveSystem = nullptr;

private:
    std::filesystem::path _folder;
};

void SaveBothFiles(benchmark::State& state) {
    Game game;
    for (auto _ : state) {
        game.saveSystem->Save();
    }
}
BENCHMARK(SaveBothFiles)->Unit(benchmark::kMicrosecond);

// The same save without the files: the texts, the cipher and Base64 only.
void EncodeBothTexts(benchmark::State& state) {
    Game game;
    const Brennock::JsonSS::CipherSettings settings{"Bench0Password12", {}};
    Engine::Component& settingsComponent = *game.world.FindObjectOfType<Vitrok::Settings>();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Brennock::JsonSS::EncryptStoreText(
            Brennock::JsonSS::JsonSS::GetObjectJson(*game.stats), settings));
        benchmark::DoNotOptimize(Brennock::JsonSS::EncryptStoreText(
            Brennock::JsonSS::JsonSS::GetObjectJson(settingsComponent), settings));
    }
}
BENCHMARK(EncodeBothTexts)->Unit(benchmark::kMicrosecond);

void LoadBothFiles(benchmark::State& state) {
    Game game;
    game.saveSystem->Save();
    for (auto _ : state) {
        game.saveSystem->Load();
        benchmark::DoNotOptimize(game.stats->_coins);
    }
}
BENCHMARK(LoadBothFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
