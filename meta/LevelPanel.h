#pragma once

#include <vector>

#include "core/INeedReference.h"
#include "engine/scene/Component.h"
#include "meta/LevelChunk.h"
#include "meta/PlayerStats.h"

namespace Vitrok {

// A row of chunks of which a count derived from the level is lit: within each run of nine
// levels the count climbs by one a level, and falls back by seven at the next run.
class LevelPanel : public Engine::Component, public Brennock::RefSystem::INeedReference {
    ENGINE_COMPONENT("Vitrok.LevelPanel", LevelPanel, Engine::Component)

public:
    // The chunks are every LevelChunk under the panel, inactive ones included, whatever the
    // argument; the record only when wired in the scene.
    void UpdateReferences(bool sceneObject) override;

    // Lights the first LitCount(level) chunks and unlights the rest.
    void UpdateUI();
    // The level-change listener; the panel reads the record, not the argument.
    void LevelChange(int level);

    // L − 8 × (L ÷ 9), the division truncating towards zero.
    static int LitCount(int level);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<LevelPanel>& type);

    Engine::Ref<PlayerStats> _stats;
    std::vector<Engine::Ref<LevelChunk>> _chunks;
};

}  // namespace Vitrok
