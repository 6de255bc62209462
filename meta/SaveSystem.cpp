/*
 * Carries the player record and the settings between memory and their two stores, with events
 * around the work so that other components can take part. Start leads to Load one frame later, and
 * Load opens the way for Save. Two kinds of flag guard the writing: _loadRan for the whole system
 * and loaded for each store.
 */
#include "meta/SaveSystem.h"

#include <exception>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Sequence.h"
#include "store/JsonSS.h"

namespace Vitrok {

Engine::Event<> SaveSystem::OnBeginSave;
Engine::Event<> SaveSystem::OnEndSave;
Engine::Event<> SaveSystem::OnBeginLoad;
Engine::Event<> SaveSystem::OnEndLoad;

void SaveSystem::Describe(Engine::TypeBuilder<SaveSystem>& type) {
    type.Field("_stats", &SaveSystem::_stats);
    type.Field("_settings", &SaveSystem::_settings);
}

void SaveSystem::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        return;
    }
    _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    _settings = GetWorld().FindObjectOfType<Settings>(true);
}

bool SaveSystem::Save() {
    if (!_loadRan) {
        // Saving now would write the start values over what the files hold.
        return true;
    }
    // Listeners can still change the record here: OfflineIncome stamps LastLogin, and raised any
    // later the stamp would miss this save.
    OnBeginSave.Raise();
    const std::string statsProblem = SaveStore(_statsStore, *_stats);
    const std::string settingsProblem = SaveStore(_settingsStore, *_settings);
    OnEndSave.Raise();
    // Both stores are tried even when the first fails. If both fail, the record's reason is kept
    // and the settings' reason is found in the log.
    _saveProblem = !statsProblem.empty() ? statsProblem : settingsProblem;
    return _saveProblem.empty();
}

std::string SaveSystem::SaveStore(const Store& store, Engine::Component& object) {
    // The empty text counts as success, so a store held back by a failed load does not make Save
    // return false.
    if (!store.loaded) {
        return {};
    }
    try {
        Brennock::JsonSS::JsonSS::SaveSceneObject(store.id, object);
        return {};
    } catch (const std::exception& error) {
        GetWorld().GetLog().Error("The progress could not be saved in '" + store.id +
                                  "': " + error.what());
        return error.what();
    }
}

void SaveSystem::Load() {
    OnBeginLoad.Raise();
    LoadStore(_statsStore, *_stats);
    LoadStore(_settingsStore, *_settings);
    // Set before OnEndLoad, so that a listener may already save. It is set even if a store failed
    // to load, as that store's own flag still blocks its writing.
    _loadRan = true;
    OnEndLoad.Raise();
}

void SaveSystem::LoadStore(Store& store, Engine::Component& object) {
    try {
        Brennock::JsonSS::JsonSS::LoadSceneObject(store.id, object);
        // Skipped when the load throws, which leaves the flag false and keeps SaveStore off this
        // file.
        store.loaded = true;
    } catch (const Brennock::JsonSS::StoreUnavailable&) {
        // The store said why when it found out.
    } catch (const std::exception& error) {
        GetWorld().GetLog().Error("'" + store.id + "' could not be loaded (" + error.what() +
                                  "): it is not saved over in this run");
    }
}

void SaveSystem::Start() {
    StartCoroutine(LoadAfterStart());
}

Engine::Sequence SaveSystem::LoadAfterStart() {
    co_await Engine::NextFrame();
    Load();
}

void SaveSystem::OnApplicationQuit() {
    if (!Save()) {
        GetWorld().GetApplication().ReportFailure(
            "the last save failed (" + _saveProblem +
            "): what was played since the last good save is lost. Free some space on the disk, "
            "or make the data folder '" +
            GetWorld().GetApplication().PersistentDataPath().string() +
            "' writable, before playing again.");
    }
}

void SaveSystem::OnApplicationFocus(bool focused) {
    if (!focused) {
        // A failure here ends in the log; the next save writes both objects in full again.
        Save();
    }
}

}  // namespace Vitrok
