#pragma once

#include "engine/physics/PhysicsWorld.h"

namespace Scenes {

// The physics layers of the battlefield.
enum Layer : int {
    kGround = 0,
    kGlass = 8,   // wall panels: only chunks touch them, so units and whole blocks pass through
    kBlock = 9,   // a block's own collider: shatters it on anything but glass
    kChunk = 10,  // chunks: triggers that paint while whole, debris once detached
    kUnit = 11,
    kSensor = 12,  // reach of units and kings
    kTower = 13,
};

inline constexpr Engine::LayerMask Mask(Layer layer) { return Engine::LayerMask{1} << layer; }

// What the aim's line casts meet: the wall, the ground and the towers.
inline constexpr Engine::LayerMask kAimMask = Mask(kGlass) | Mask(kGround) | Mask(kTower);

// Sets which layers touch.
void ConfigureLayers(Engine::PhysicsWorld& physics);

}  // namespace Scenes
