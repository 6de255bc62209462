/*
 * Moves two scene objects, the record and the settings, through the JSON store, each under its own
 * identifier. Both references must be set before Save or Load, which dereference them unchecked. A
 * store call that throws ends the pass there: the second object is not handled and the closing
 * event is not raised.
 */
#include "save/SaveSystem.h"

#include "engine/scene/World.h"
#include "save/JsonSS.h"

namespace Vitrok {

namespace {
// These identifiers become the file names, "ldata.data" and "sdata.data"; after a change, existing
// saves would no longer be found.
const std::string kStatsId = "ldata";
const std::string kSettingsId = "sdata";
}  // namespace

Engine::Event<> SaveSystem::OnBeginSave;
Engine::Event<> SaveSystem::OnEndSave;
Engine::Event<> SaveSystem::OnBeginLoad;
Engine::Event<> SaveSystem::OnEndLoad;

void SaveSystem::Describe(Engine::TypeBuilder<SaveSystem>& type) {
    type.Field("_stats", &SaveSystem::_stats);
    type.Field("_settings", &SaveSystem::_settings);
}

void SaveSystem::UpdateReferences(bool sceneObject) {
    // A call with false leaves both references as they were.
    if (!sceneObject) {
        return;
    }
    _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    _settings = GetWorld().FindObjectOfType<Settings>(true);
}

void SaveSystem::Save() {
    OnBeginSave.Raise();
    Brennock::JsonSS::JsonSS::SaveSceneObject(kStatsId, *_stats);
    Brennock::JsonSS::JsonSS::SaveSceneObject(kSettingsId, *_settings);
    OnEndSave.Raise();
}

void SaveSystem::Load() {
    OnBeginLoad.Raise();
    Brennock::JsonSS::JsonSS::LoadSceneObject(kStatsId, *_stats);
    Brennock::JsonSS::JsonSS::LoadSceneObject(kSettingsId, *_settings);
    OnEndLoad.Raise();
}

void SaveSystem::Start() {
    StartCoroutine(LoadAfterStart());
}

Engine::Sequence SaveSystem::LoadAfterStart() {
    co_await Engine::NextFrame();
    Load();
}

void SaveSystem::OnApplicationQuit() {
    Save();
}

void SaveSystem::OnApplicationFocus(bool focused) {
    if (!focused) {
        Save();
    }
}

}  // namespace Vitrok
