/*
 * Turns the level-end event into a visible result and a later payout. Enable only shows the panel;
 * the earned coins stay pending until Disable moves them to the balance. The event is heard only
 * between OnEnable and OnDisable.
 */
#include "level/GameEndPanel.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"

namespace Vitrok {

void GameEndPanel::Describe(Engine::TypeBuilder<GameEndPanel>& type) {
    type.Field("_labelText", &GameEndPanel::_labelText);
    type.Field("_panel", &GameEndPanel::_panel);
    type.Field("_coins", &GameEndPanel::_coins);
}

void GameEndPanel::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _coins = GetWorld().FindObjectOfType<CoinManager>(true);
    }
}

void GameEndPanel::OnEnable() {
    LevelManager::OnLevelEnd.Subscribe(*this, &GameEndPanel::Enable);
}

void GameEndPanel::OnDisable() {
    LevelManager::OnLevelEnd.Unsubscribe(*this, &GameEndPanel::Enable);
}

void GameEndPanel::Enable(bool victory) {
    _panel->SetActive(true);
    _labelText->SetText(victory ? "Victory!" : "Lose!");
}

void GameEndPanel::Disable() {
    // EarnedToCurrent zeroes the pending coins, so closing twice adds nothing the second time.
    _coins->EarnedToCurrent();
    _panel->SetActive(false);
}

}  // namespace Vitrok
