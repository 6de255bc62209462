#pragma once

#include <vector>

#include "blocks/Aiming.h"
#include "blocks/Block.h"
#include "blocks/BlockLauncher.h"
#include "blocks/EnemyAI.h"
#include "blocks/FloatingJoystick.h"
#include "blocks/Trajectory.h"
#include "core/Owner.h"
#include "engine/math/Math.h"
#include "engine/scene/World.h"

namespace Scenes {

// The throwers of the battle. The player stands at -z and the bot at +z, both facing the wall
// at z = 0; positions are world positions for a thrower copied at the scene's origin.

// One dot of the aim's arc: a small ball without a collider.
Engine::GameObject& BuildDotTemplate(Engine::World& world);

// The aim's cross under `parent`: a flat mark that faces the player, hidden until the arc meets
// something.
Engine::GameObject& BuildCross(Engine::World& world, Engine::Transform& parent);

// A launcher for `owner` under `parent`, drawing from `blocks`: the waiting block sits at
// `spawn`, the next one shows at `preview`; `cross` (may be null) carries the phantom.
Vitrok::BlockLauncher& BuildLauncher(Engine::World& world, Engine::Transform& parent, E_Owner owner,
                                     const std::vector<Engine::Ref<Vitrok::Block>>& blocks,
                                     const Engine::Vector3& spawn, const Engine::Vector3& preview,
                                     Engine::GameObject* cross);

// The joystick on a canvas of its own under `parent`. The lower part of the screen is its touch
// area; the background is kJoystickRadius canvas units from its centre to its edge.
inline constexpr float kJoystickRadius = 150.0f;
inline constexpr float kJoystickAreaHeight = 0.6f;  // a fraction of the screen, from the bottom
FloatingJoystick& BuildJoystick(Engine::World& world, Engine::Transform& parent);

// How hard the player throws, in metres per second: forward, and per unit of stick sideways
// and up. A centred stick lands on the ground short of the wall, where the units run; the
// wall's rows lie in the upper half of the stick, and full up carries over the wall.
inline constexpr float kThrowSpeed = 10.0f;
inline constexpr float kSideSpeed = 8.0f;
inline constexpr float kUpSpeed = 12.0f;

// Where the player throws from.
inline constexpr Engine::Vector3 kPlayerBase{0.0f, 1.5f, -8.0f};
inline constexpr Engine::Vector3 kPlayerSpawn{0.0f, 1.5f, -8.0f};
inline constexpr Engine::Vector3 kPlayerPreview{2.5f, 1.0f, -9.0f};
inline constexpr Engine::Vector3 kBotSpawn{0.0f, 1.5f, 8.0f};
inline constexpr Engine::Vector3 kBotPreview{-2.5f, 1.0f, 9.0f};

// The player's thrower as a stored template, wired: aiming, trajectory and throw control on the
// root, with the launcher, the base point, the cross and the joystick's canvas below it.
Engine::GameObject& BuildPlayerThrowerTemplate(
    Engine::World& world, const std::vector<Engine::Ref<Vitrok::Block>>& blocks);

// The bot's thrower as a stored template, wired: the bot on the root, its launcher (without a
// cross) below it. Its wall is scene data: set "_glassHolder" on the copy.
Engine::GameObject& BuildBotThrowerTemplate(Engine::World& world,
                                            const std::vector<Engine::Ref<Vitrok::Block>>& blocks);

}  // namespace Scenes
