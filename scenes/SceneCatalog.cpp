/*
 * Binds scene names to their builders; the game scene's lambda copies the options, so it outlives
 * the caller's.
 */
#include "scenes/SceneCatalog.h"

#include "scenes/sample/SampleSaveLoad.h"

namespace Scenes {

void RegisterScenes(const Registrar& registrar, const GameOptions& options) {
    registrar(kGameScene, [options](Engine::World& world) { BuildGameScene(world, options); });
    registrar(kSampleSaveLoadScene, BuildSampleSaveLoad);
}

}  // namespace Scenes
