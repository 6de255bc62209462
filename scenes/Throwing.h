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

// The aim's arc: this many dots, this many seconds of flight apart.
inline constexpr float kDotInterval = 0.05f;
inline constexpr int kDotCount = 48;

// One dot of the aim's arc: a light ball with a dark rim, so that it shows over sand, grass and
// glass alike; no collider.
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

// How the stick throws. A throw leaves the aim's base at kThrowSpeed metres per second along
// the base's forward axis, plus kSideSpeed sideways and kUpSpeed upwards per unit of stick; the
// base sits high, so that a centred stick aims at the wall's middle. The wall's rows and columns
// then each take about a quarter of the stick's radius, evenly, the corners lie inside its
// reach, full down lands on the ground before the wall and full up carries over it. The arc's
// dots come kDotInterval apart: with the forward speed, one of them lies in the wall's plane.
inline constexpr float kThrowSpeed = 16.0f;
inline constexpr float kSideSpeed = 12.0f;
inline constexpr float kUpSpeed = 12.5f;

// Where the player throws from. The waiting blocks sit above the heads of the units that run
// past them: a unit that walked into one would shatter it before its launch.
inline constexpr Engine::Vector3 kPlayerBase{0.0f, 5.5f, -8.0f};
inline constexpr Engine::Vector3 kPlayerSpawn{0.0f, 3.0f, -8.0f};
inline constexpr Engine::Vector3 kPlayerPreview{2.5f, 1.0f, -9.0f};
inline constexpr Engine::Vector3 kBotSpawn{0.0f, 3.0f, 8.0f};
inline constexpr Engine::Vector3 kBotPreview{-2.5f, 1.0f, 9.0f};
// The block that comes next is shown at this scale, beside the thrower.
inline constexpr float kPreviewScale = 0.5f;

// The player's thrower as a stored template, wired: aiming, trajectory and throw control on the
// root, with the launcher, the base point, the cross and the joystick's canvas below it.
Engine::GameObject& BuildPlayerThrowerTemplate(
    Engine::World& world, const std::vector<Engine::Ref<Vitrok::Block>>& blocks);

// The bot's thrower as a stored template, wired: the bot on the root, its launcher (without a
// cross) below it. Its wall is scene data: set "_glassHolder" on the copy.
Engine::GameObject& BuildBotThrowerTemplate(Engine::World& world,
                                            const std::vector<Engine::Ref<Vitrok::Block>>& blocks);

}  // namespace Scenes
