#pragma once

#include <functional>
#include <string>

#include "engine/scene/World.h"
#include "scenes/GameScene.h"

namespace Scenes {

using Registrar = std::function<void(std::string name, Engine::SceneBuilder builder)>;

// Registers every authored scene by its name.
void RegisterScenes(const Registrar& registrar, const GameOptions& options);

}  // namespace Scenes
