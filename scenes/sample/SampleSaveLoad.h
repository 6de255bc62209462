#pragma once

#include "engine/scene/World.h"

namespace Scenes {

inline constexpr const char* kSampleSaveLoadScene = "SampleSaveLoad";
// Where the cube template is found in the template registry; its snapshots name it.
inline constexpr const char* kSampleCubePath = "SampleSaveLoad/Cube";

// The scene snapshot sample: three enemies to push and a spawner that drops cubes, under
// "Level/SaveableSceneObjs", and the controls under "SaveLoad/SaveLoadTest": Save, Load, Next,
// Force and Add. The cube template is registered at kSampleCubePath the first time.
void BuildSampleSaveLoad(Engine::World& world);

}  // namespace Scenes
