/*
 * Writes the level held in the player record into a text. A level change and the end of a load
 * lead to the same refresh, and both are heard only while the component is enabled.
 */
#include "meta/LevelDisplay.h"

#include <string>

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "meta/SaveSystem.h"

namespace Vitrok {

void LevelDisplay::Describe(Engine::TypeBuilder<LevelDisplay>& type) {
    type.Field("_levelText", &LevelDisplay::_levelText);
    type.Field("_stats", &LevelDisplay::_stats);
}

void LevelDisplay::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _stats = GetWorld().FindObjectOfType<PlayerStats>(true);
    }
}

void LevelDisplay::OnEnable() {
    UpdateUI();
    PlayerStats::OnLevelChange.Subscribe(*this, &LevelDisplay::LevelChange);
    // A load writes the record's fields without raising OnLevelChange, so its end needs a listener
    // of its own.
    SaveSystem::OnEndLoad.Subscribe(*this, &LevelDisplay::UpdateUI);
}

void LevelDisplay::OnDisable() {
    PlayerStats::OnLevelChange.Unsubscribe(*this, &LevelDisplay::LevelChange);
    SaveSystem::OnEndLoad.Unsubscribe(*this, &LevelDisplay::UpdateUI);
}

void LevelDisplay::UpdateUI() {
    _levelText->SetText("LEVEL " + std::to_string(_stats->CurrentLevel()));
}

void LevelDisplay::LevelChange(int /*level*/) {
    UpdateUI();
}

}  // namespace Vitrok
