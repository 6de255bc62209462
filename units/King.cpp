/*
 * Turns the level's end into the king's animation. While enabled he listens to
 * LevelManager::OnLevelEnd, and the flag set there lets a later Reset return him to idle.
 */
#include "units/King.h"

#include "engine/reflection/TypeBuilder.h"
#include "level/LevelManager.h"

namespace Vitrok {

void King::Describe(Engine::TypeBuilder<King>& type) {
    type.Field("Owner", &King::Owner).Public();
    type.Field("_animator", &King::_animator).Public();
    type.Field("_victoryTrigger", &King::_victoryTrigger);
    type.Field("_defeatTrigger", &King::_defeatTrigger);
    type.Field("_idleTrigger", &King::_idleTrigger);
}

void King::UpdateReferences(bool sceneObject) {
    if (!sceneObject) {
        _animator = GetComponentInChildren<Engine::Animator>(true);
    }
}

void King::OnEnable() {
    LevelManager::OnLevelEnd.Subscribe(*this, &King::LevelEnded);
}

void King::OnDisable() {
    LevelManager::OnLevelEnd.Unsubscribe(*this, &King::LevelEnded);
}

void King::LevelEnded(bool victory) {
    _isLevelEnded = true;
    PlayAnimation(victory);
}

void King::PlayAnimation(bool victory) {
    // With victory false the bot's king has won and the player's has lost. A neutral king gets the
    // defeat trigger either way.
    const bool won = (Owner == E_Owner::player && victory) || (Owner == E_Owner::bot && !victory);
    _animator->SetTrigger(won ? _victoryTrigger : _defeatTrigger);
}

void King::Reset() {
    // Without a level end there is no pose to leave, so a reset does not disturb the animator.
    if (!_isLevelEnded) {
        return;
    }
    _animator->SetTrigger(_idleTrigger);
    _isLevelEnded = false;
}

}  // namespace Vitrok
