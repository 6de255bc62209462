#pragma once

#include <vector>

#include "blocks/Block.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "units/MainTower.h"
#include "units/Manikin.h"
#include "wall/GlassPanel.h"

namespace Scenes {

// The stored templates of the battle, each wired as a template (references within its own tree).

// A glass panel, 1.9 × 1.9, with its frame, bonus marks and shatter burst.
GlassPanel& BuildPanelTemplate(Engine::World& world);

// A block for each of the shapes of BlockShapes(), in that order, its aimed chunk at its origin.
std::vector<Engine::Ref<Vitrok::Block>> BuildBlockTemplates(Engine::World& world);

// A unit: body, movement, brain with its four states, and one skin of each type.
Vitrok::Manikin& BuildUnitTemplate(Engine::World& world);

// A side's tower with its king on top, in the scene, at `position`; `bar` is its health bar.
// `kingUpgrade` (may be null) shortens the king's beat.
Vitrok::MainTower& BuildTower(Engine::World& world, E_Owner owner, const Engine::Vector3& position,
                              Engine::Image& bar, Engine::Component* kingUpgrade);

// The trigger names of a king's animation controller.
inline constexpr const char* kVictoryTrigger = "Victory";
inline constexpr const char* kDefeatTrigger = "Defeat";
inline constexpr const char* kIdleTrigger = "Idle";

}  // namespace Scenes
