/*
 * Turns the level manager's end event into one of two jingles, and listens only while the
 * component is enabled.
 */
#include "sound/LevelSounds.h"

#include "engine/reflection/TypeBuilder.h"
#include "level/LevelManager.h"

namespace Vitrok {

void LevelSounds::Describe(Engine::TypeBuilder<LevelSounds>& type) {
    type.Field("_bank", &LevelSounds::_bank);
    type.Field("_volume", &LevelSounds::_volume);
}

void LevelSounds::OnEnable() {
    LevelManager::OnLevelEnd.Subscribe(*this, &LevelSounds::OnLevelEnd);
}

// Names the same object and method as OnEnable, so that the pair adds and removes one
// subscription.
void LevelSounds::OnDisable() {
    LevelManager::OnLevelEnd.Unsubscribe(*this, &LevelSounds::OnLevelEnd);
}

void LevelSounds::OnLevelEnd(bool victory) {
    Quietly(*this, "LevelManager.OnLevelEnd", [this, victory] {
        const GameSounds& sounds = _bank->Sounds();
        _bank->Play(victory ? sounds.victory : sounds.defeat, _volume);
    });
}

}  // namespace Vitrok
