#include "level/LevelEndSave.h"

#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "level/LevelManager.h"

namespace Vitrok {

void LevelEndSave::Describe(Engine::TypeBuilder<LevelEndSave>& type) {
    type.Field("_saveSystem", &LevelEndSave::_saveSystem);
}

void LevelEndSave::UpdateReferences(bool sceneObject) {
    if (sceneObject) {
        _saveSystem = GetWorld().FindObjectOfType<SaveSystem>(true);
    }
}

void LevelEndSave::OnEnable() {
    LevelManager::OnLevelEnd.Subscribe(*this, &LevelEndSave::LevelEnded);
}

void LevelEndSave::OnDisable() {
    LevelManager::OnLevelEnd.Unsubscribe(*this, &LevelEndSave::LevelEnded);
}

void LevelEndSave::LevelEnded(bool /*victory*/) {
    // A failure is logged by the save system; the next save tries again.
    _saveSystem->Save();
}

}  // namespace Vitrok
