#include "scenes/SceneCatalog.h"

namespace Scenes {

void RegisterScenes(const Registrar& registrar, const GameOptions& options) {
    registrar(kGameScene, [options](Engine::World& world) { BuildGameScene(world, options); });
}

}  // namespace Scenes
