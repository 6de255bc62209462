#pragma once

#include <filesystem>

#include "core/INeedReference.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"

namespace Testing {

inline constexpr float kDt = 1.0f / 60.0f;

// One run of the game's save system: a fresh world on the given folder with the record, the
// settings and the save system, wired as the scene is authored.
struct GameRun {
    explicit GameRun(const std::filesystem::path& folder, bool inactiveSettings = false) {
        world.GetLog().SetSink({});
        world.GetApplication().SetPersistentDataPath(folder);
        world.LoadScene([this, inactiveSettings](Engine::World& w) {
            stats = Engine::Ref<Vitrok::PlayerStats>(
                w.CreateObject("Player").AddComponent<Vitrok::PlayerStats>());
            Engine::GameObject& settingsObject = w.CreateObject("Settings");
            settings =
                Engine::Ref<Vitrok::Settings>(settingsObject.AddComponent<Vitrok::Settings>());
            settingsObject.SetActive(!inactiveSettings);
            saveSystem = Engine::Ref<Vitrok::SaveSystem>(
                w.CreateObject("SaveSystem").AddComponent<Vitrok::SaveSystem>());
        });
        Brennock::RefSystem::UpdateSceneReferences(world);
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            world.Step(kDt);
        }
    }

    Engine::World world;
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<Vitrok::Settings> settings;
    Engine::Ref<Vitrok::SaveSystem> saveSystem;
};

}  // namespace Testing
