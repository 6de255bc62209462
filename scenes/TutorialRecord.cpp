/*
 * Registers the aim hint's flag as a public field marked Saveable for the store.
 */
#include "scenes/TutorialRecord.h"

#include "engine/reflection/TypeBuilder.h"
#include "store/Saveable.h"

namespace Scenes {

void TutorialRecord::Describe(Engine::TypeBuilder<TutorialRecord>& type) {
    type.Field("AimLearned", &TutorialRecord::AimLearned).Public().Mark<Saveable>();
}

}  // namespace Scenes
