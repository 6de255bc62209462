#pragma once

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// The level label, "LEVEL " and the level number: refreshed on activation, on every level
// change and after the start-up load.
class LevelDisplay : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.LevelDisplay", LevelDisplay, Engine::Component)

public:
    void UpdateReferences(bool sceneObject) override;

    void UpdateUI();
    // The level-change listener; the label reads the record, not the argument.
    void LevelChange(int level);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelDisplay>& type);

    Engine::Ref<Engine::Text> _levelText;
    Engine::Ref<PlayerStats> _stats;
};

}  // namespace Vitrok
