#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

// Saves the player's progress at the end of every level, so that a program that is killed
// loses at most the level being played. It sits beside the save system and subscribes where
// that once did, so the level's end reaches its listeners in the same order.
class LevelEndSave : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.LevelEndSave", LevelEndSave, Engine::Component)

public:
    // Finds the save system by a scene-wide search that includes inactive objects.
    void UpdateReferences(bool sceneObject) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelEndSave>& type);
    void LevelEnded(bool victory);

    Engine::Ref<SaveSystem> _saveSystem;
};

}  // namespace Vitrok
