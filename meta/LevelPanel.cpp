/*
 * Turns the current level into a number of lit chunks and colours the row from its front.
 * Activation, a level change and the end of a load each redraw the whole row.
 */
#include "meta/LevelPanel.h"

#include <cstddef>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void LevelPanel::Describe(Engine::TypeBuilder<LevelPanel>& type) {
    type.Field("_stats", &LevelPanel::_stats);
    type.Field("_chunks", &LevelPanel::_chunks);
}

void LevelPanel::UpdateReferences(bool sceneObject) {
    _chunks = GetComponentsInChildren<LevelChunk>(true);
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void LevelPanel::OnEnable() {
    UpdateUI();
    PlayerStats::OnLevelChange.Subscribe(*this, &LevelPanel::LevelChange);
    SaveSystem::OnEndLoad.Subscribe(*this, &LevelPanel::UpdateUI);
}

void LevelPanel::OnDisable() {
    PlayerStats::OnLevelChange.Unsubscribe(*this, &LevelPanel::LevelChange);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &LevelPanel::UpdateUI);
}

// For a level of 9q + r this gives q + r: level 8 lights 8, level 9 lights 1, level 17 lights 9
// and level 18 lights 2.
int LevelPanel::LitCount(int level) {
    // The multiplier is one less than the divisor: the count climbs through each run of nine.
    return level - 8 * (level / 9);
}

void LevelPanel::UpdateUI() {
    const int lit = LitCount(_stats->CurrentLevel());
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
        // The index is widened to a signed type, so that a negative count lights nothing instead
        // of turning into a huge unsigned number.
        if (static_cast<long long>(i) < lit) {
            _chunks[i]->Highlight();
        } else {
            _chunks[i]->Downlight();
        }
    }
}

void LevelPanel::LevelChange(int /*level*/) {
    UpdateUI();
}

}  // namespace Vitrok
