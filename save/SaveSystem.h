#pragma once

#include "core/INeedReference.h"
#include "engine/events/Event.h"
#include "engine/scene/Component.h"
#include "meta/PlayerStats.h"
#include "meta/Settings.h"

namespace Vitrok {

// Keeps the player record and the settings across runs: loads both one frame after the scene
// starts, and saves both when the application quits or loses focus. There is no other save.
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

    // OnBeginSave, the record under "ldata", the settings under "sdata", OnEndSave.
    void Save();
    // OnBeginLoad, the record from "ldata", the settings from "sdata", OnEndLoad. A missing or
    // unreadable file leaves its object unchanged; OnEndLoad is raised all the same.
    void Load();

protected:
    void Start() override;
    void OnApplicationQuit() override;
    void OnApplicationFocus(bool focused) override;

private:
    static void Describe(Engine::TypeBuilder<SaveSystem>& type);
    // Waits one frame, so that every component of the starting scene has run its activation
    // and first-frame hooks, then loads.
    Engine::Sequence LoadAfterStart();

    Engine::Ref<PlayerStats> _stats;
    Engine::Ref<Settings> _settings;
};

}  // namespace Vitrok
