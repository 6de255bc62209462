/*
 * Listens for the level's end while enabled and colours the word by its outcome. The subscription
 * lasts from enable to disable, so a level that ends while this is disabled leaves the colour as
 * it was.
 */
#include "scenes/ResultTint.h"

#include "engine/reflection/TypeBuilder.h"
#include "level/LevelManager.h"

namespace Scenes {

void ResultTint::Describe(Engine::TypeBuilder<ResultTint>& type) {
    type.Field("word", &ResultTint::word).Public();
    type.Field("victory", &ResultTint::victory).Public();
    type.Field("defeat", &ResultTint::defeat).Public();
}

void ResultTint::OnEnable() {
    Vitrok::LevelManager::OnLevelEnd.Subscribe(*this, &ResultTint::LevelEnded);
}

void ResultTint::OnDisable() {
    Vitrok::LevelManager::OnLevelEnd.Unsubscribe(*this, &ResultTint::LevelEnded);
}

void ResultTint::LevelEnded(bool won) {
    if (word) {
        word->SetColor(won ? victory : defeat);
    }
}

}  // namespace Scenes
