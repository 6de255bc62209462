#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/World.h"
#include "meta/SkinType.h"

namespace Scenes {

// A scene object with a renderer of one primitive: placed, scaled and coloured.
Engine::GameObject& MakePart(Engine::World& world, const std::string& name, Engine::Transform& parent,
                             Engine::MeshShape shape, const Engine::Vector3& position, const Engine::Vector3& scale,
                             std::shared_ptr<Engine::Material> material);

// How one of the nine skins looks: its head, limbs, headgear and weapon.
struct SkinStyle {
    std::string name;
    Engine::Color face;
    Engine::Color limbs;
    Engine::Color trim;
    enum class Headgear { None, Helmet, Cap, Crown, Horns, Hood, Bandana, Wizard, Mohawk } headgear;
    enum class Weapon { Sword, Axe, Spear, Hammer, Club, Dagger, Staff, Mace, Fists } weapon;
};

const SkinStyle& StyleOf(Vitrok::SkinType skin);

// A blocky character model of limbs ("Body", "Head", "ArmL", "ArmR", "LegL", "LegR", each
// object at its joint) under `parent`, `height` tall with its feet at the parent's origin. The
// body is the model's first renderer, which takes the side's colour.
Engine::GameObject& BuildCharacterModel(Engine::World& world, Engine::Transform& parent, const SkinStyle& style,
                                        float height);

}  // namespace Scenes
