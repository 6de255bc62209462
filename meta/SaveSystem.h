#pragma once

#include <string>

#include "core/INeedReference.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"
#include "meta/Settings.h"

namespace Vitrok {

// Keeps the player record and the settings across runs: loads both one frame after the scene
// starts, and saves both when the application quits or loses focus and, asked by the level flow
// (LevelEndSave), at the end of every level, so that a program that is killed loses at most the
// level being played.
//
// Nothing is saved before the start-up load has run, and a file whose load failed is not saved
// over in that run: each file loads, saves and fails on its own. A final save (at quit) that
// fails is reported to the application, which then ends with a failure status.
class SaveSystem : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.SaveSystem", SaveSystem, Engine::Component)

public:
    // Raised around every save and load; an event without listeners is not raised.
    static Engine::Event<> OnBeginSave;
    static Engine::Event<> OnEndSave;
    static Engine::Event<> OnBeginLoad;
    static Engine::Event<> OnEndLoad;

    // Finds the record and the settings by a scene-wide search that includes inactive objects.
    void UpdateReferences(bool sceneObject) override;

    // OnBeginSave, the record under "ldata", the settings under "sdata", OnEndSave; each file
    // only once its load has run. False, with the reason logged, when a file could not be
    // written; nothing at all happens before the load.
    bool Save();
    // OnBeginLoad, the record from "ldata", the settings from "sdata", OnEndLoad. A missing or
    // unreadable file leaves its object unchanged; OnEndLoad is raised all the same.
    void Load();

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

private:
    // One file of the save system and whether this run has loaded it.
    struct Store {
        std::string id;
        bool loaded = false;
    };

    static void Describe(Engine::TypeBuilder<SaveSystem>& type);
    // Waits one frame, so that every component of the starting scene has run its activation
    // and first-frame hooks, then loads.
    Engine::Sequence LoadAfterStart();
    void LoadStore(Store& store, Engine::Component& object);
    // The reason it failed, or the empty text.
    std::string SaveStore(const Store& store, Engine::Component& object);

    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<Settings> _settings;
    Store _statsStore{"ldata"};
    Store _settingsStore{"sdata"};
    bool _loadRan = false;
    std::string _saveProblem;  // why the last save failed
};

}  // namespace Vitrok
