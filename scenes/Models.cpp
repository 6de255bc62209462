/*
 * Builds the blocky characters from cubes and holds the table of their looks, which the portraits
 * in `Icons::Skin` also read. `BuildCharacterModel` sets up a small hierarchy: body, head and
 * limbs under one root, headgear under the head, the weapon under the right arm, so that each part
 * follows the joint it hangs from. Measures are fractions of the character's height, scaled by
 * `s`, and +z is the front.
 */
#include "scenes/Models.h"

#include <array>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "scenes/Palette.h"

namespace Scenes {

using Engine::Color;
using Engine::MeshShape;
using Engine::Vector3;
using Headgear = SkinStyle::Headgear;
using Weapon = SkinStyle::Weapon;

// Position and scale are relative to the parent. The joints in these models are left unscaled, so
// a part's scale is its size in the model's own units. The material is set as shared, which lets
// several parts use one.
Engine::GameObject& MakePart(Engine::World& world, const std::string& name, Engine::Transform& parent,
                             MeshShape shape, const Vector3& position, const Vector3& scale,
                             std::shared_ptr<Engine::Material> material) {
    Engine::GameObject& part = world.CreateObject(name, &parent);
    part.GetTransform().SetLocalPosition(position);
    part.GetTransform().SetLocalScale(scale);
    auto& renderer = part.AddComponent<Engine::Renderer>();
    renderer.SetMesh(Engine::Mesh::Of(shape));
    renderer.SetSharedMaterials({std::move(material)});
    return part;
}

// The rows must stand in the order of the values of `SkinType`, since the value is the index. The
// table is built on the first call and lasts until the program ends, so callers may keep the
// reference.
const SkinStyle& StyleOf(Vitrok::SkinType skin) {
    static const std::array<SkinStyle, Vitrok::kSkinTypeCount> kStyles = {{
        {"Squire", {1.00f, 0.84f, 0.70f, 1}, {0.35f, 0.30f, 0.28f, 1}, {0.80f, 0.80f, 0.85f, 1}, Headgear::Helmet, Weapon::Sword},
        {"Woodsman", {0.95f, 0.76f, 0.60f, 1}, {0.30f, 0.42f, 0.22f, 1}, {0.55f, 0.35f, 0.20f, 1}, Headgear::Cap, Weapon::Axe},
        {"Viking", {1.00f, 0.80f, 0.66f, 1}, {0.45f, 0.32f, 0.22f, 1}, {0.92f, 0.90f, 0.80f, 1}, Headgear::Horns, Weapon::Hammer},
        {"Rogue", {0.85f, 0.66f, 0.50f, 1}, {0.18f, 0.18f, 0.22f, 1}, {0.35f, 0.35f, 0.40f, 1}, Headgear::Hood, Weapon::Dagger},
        {"Pirate", {0.90f, 0.72f, 0.55f, 1}, {0.25f, 0.22f, 0.40f, 1}, {0.90f, 0.15f, 0.15f, 1}, Headgear::Bandana, Weapon::Sword},
        {"Wizard", {1.00f, 0.86f, 0.75f, 1}, {0.35f, 0.22f, 0.55f, 1}, {0.45f, 0.30f, 0.75f, 1}, Headgear::Wizard, Weapon::Staff},
        {"Punk", {0.75f, 0.55f, 0.40f, 1}, {0.15f, 0.15f, 0.15f, 1}, {0.95f, 0.30f, 0.75f, 1}, Headgear::Mohawk, Weapon::Club},
        {"Noble", {1.00f, 0.85f, 0.72f, 1}, {0.55f, 0.10f, 0.20f, 1}, {1.00f, 0.80f, 0.20f, 1}, Headgear::Crown, Weapon::Mace},
        {"Brawler", {0.60f, 0.42f, 0.30f, 1}, {0.85f, 0.55f, 0.15f, 1}, {0.95f, 0.95f, 0.95f, 1}, Headgear::None, Weapon::Fists},
    }};
    // `at` throws on a value outside the table; a negative one becomes a huge index and throws as
    // well.
    return kStyles.at(static_cast<std::size_t>(skin));
}

namespace {

// A limb: an object at its joint with the mesh hanging from it.
Engine::Transform& Limb(Engine::World& world, const std::string& name, Engine::Transform& parent, const Vector3& joint,
                        const Vector3& size, const std::shared_ptr<Engine::Material>& material) {
    // The mesh is centred half its length below the pivot, so its top meets the joint and turning
    // the pivot swings the limb from there. An arm 0.32 long at joint height 0.7 reaches down to
    // 0.38.
    Engine::GameObject& pivot = world.CreateObject(name, &parent);
    pivot.GetTransform().SetLocalPosition(joint);
    MakePart(world, name + "Mesh", pivot.GetTransform(), MeshShape::Cube, Vector3(0, -size.y * 0.5f, 0), size, material);
    return pivot.GetTransform();
}

// Heights count from the head's pivot at the neck, where the head cube ends at 0.13 + 0.14 = 0.27.
// Pieces centred near that height wrap its top, and wider ones, such as the helmet's 0.34 against
// the head's 0.28, stand out round it.
void AddHeadgear(Engine::World& world, Engine::Transform& head, const SkinStyle& style, float s) {
    const auto trim = Toon(style.name + " trim", style.trim);
    const auto gold = Toon("Gold", Colors::kGold);
    switch (style.headgear) {
        case Headgear::None:
            break;
        case Headgear::Helmet:
            MakePart(world, "Helmet", head, MeshShape::Cube, Vector3(0, 0.24f * s, 0), Vector3(0.34f, 0.14f, 0.34f) * s, trim);
            MakePart(world, "Crest", head, MeshShape::Cube, Vector3(0, 0.34f * s, 0), Vector3(0.06f, 0.08f, 0.28f) * s, trim);
            break;
        case Headgear::Cap:
            MakePart(world, "Cap", head, MeshShape::Cube, Vector3(0, 0.27f * s, 0), Vector3(0.32f, 0.08f, 0.32f) * s, trim);
            MakePart(world, "Brim", head, MeshShape::Cube, Vector3(0, 0.24f * s, 0.16f * s), Vector3(0.3f, 0.03f, 0.12f) * s, trim);
            break;
        case Headgear::Crown:
            MakePart(world, "Crown", head, MeshShape::Cube, Vector3(0, 0.3f * s, 0), Vector3(0.3f, 0.1f, 0.3f) * s, gold);
            for (int i = -1; i <= 1; ++i) {
                // Three points along the front edge, at x = -0.1, 0 and 0.1 of the height.
                MakePart(world, "Point", head, MeshShape::Cube, Vector3(0.1f * i * s, 0.38f * s, 0.12f * s),
                         Vector3(0.06f, 0.08f, 0.04f) * s, gold);
            }
            break;
        case Headgear::Horns:
            MakePart(world, "Helmet", head, MeshShape::Cube, Vector3(0, 0.25f * s, 0), Vector3(0.33f, 0.1f, 0.33f) * s, Toon("Iron", Colors::kStone));
            MakePart(world, "HornL", head, MeshShape::Cube, Vector3(-0.2f * s, 0.32f * s, 0), Vector3(0.06f, 0.18f, 0.06f) * s, trim);
            MakePart(world, "HornR", head, MeshShape::Cube, Vector3(0.2f * s, 0.32f * s, 0), Vector3(0.06f, 0.18f, 0.06f) * s, trim);
            break;
        case Headgear::Hood:
            // Shifted back by 0.03, the hood ends at z = 0.13, just behind the face at 0.14, so
            // the face and eyes show while the top, sides and back are covered.
            MakePart(world, "Hood", head, MeshShape::Cube, Vector3(0, 0.16f * s, -0.03f * s), Vector3(0.34f, 0.34f, 0.32f) * s, trim);
            break;
        case Headgear::Bandana:
            MakePart(world, "Bandana", head, MeshShape::Cube, Vector3(0, 0.25f * s, 0), Vector3(0.31f, 0.07f, 0.31f) * s, trim);
            MakePart(world, "Knot", head, MeshShape::Cube, Vector3(0, 0.22f * s, -0.18f * s), Vector3(0.08f, 0.08f, 0.08f) * s, trim);
            break;
        case Headgear::Wizard:
            MakePart(world, "Hat", head, MeshShape::Cube, Vector3(0, 0.26f * s, 0), Vector3(0.42f, 0.04f, 0.42f) * s, trim);
            // The brim, cone and tip overlap slightly in height: the cone runs from 0.27 to 0.49,
            // the brim ends at 0.28 and the tip starts at 0.47.
            MakePart(world, "Cone", head, MeshShape::Cube, Vector3(0, 0.38f * s, 0), Vector3(0.2f, 0.22f, 0.2f) * s, trim);
            MakePart(world, "Tip", head, MeshShape::Cube, Vector3(0, 0.52f * s, 0), Vector3(0.1f, 0.1f, 0.1f) * s, trim);
            break;
        case Headgear::Mohawk:
            MakePart(world, "Mohawk", head, MeshShape::Cube, Vector3(0, 0.3f * s, 0), Vector3(0.06f, 0.14f, 0.3f) * s, trim);
            break;
    }
}

// Parts are placed in the space of the arm's pivot, so the weapon swings with the arm. They
// stretch along +z and thus point forward while the arm hangs down.
void AddWeapon(Engine::World& world, Engine::Transform& arm, const SkinStyle& style, float s) {
    const auto steel = Toon("Steel", Color{0.85f, 0.88f, 0.92f, 1});
    const auto wood = Toon("Wood", Colors::kWood);
    const auto trim = Toon(style.name + " trim", style.trim);
    // The arm is 0.32 long, so the grip lies 0.04 below its end and slightly in front.
    const Vector3 hand(0, -0.36f * s, 0.05f * s);
    switch (style.weapon) {
        case Weapon::Sword:
            MakePart(world, "Blade", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.2f * s), Vector3(0.04f, 0.05f, 0.4f) * s, steel);
            MakePart(world, "Guard", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.02f * s), Vector3(0.14f, 0.04f, 0.04f) * s, trim);
            break;
        case Weapon::Axe:
            MakePart(world, "Haft", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.16f * s), Vector3(0.04f, 0.04f, 0.36f) * s, wood);
            // Raised by 0.06 so that most of the head stands above the haft, as a blade on one
            // side.
            MakePart(world, "Head", arm, MeshShape::Cube, hand + Vector3(0, 0.06f * s, 0.3f * s), Vector3(0.04f, 0.16f, 0.1f) * s, steel);
            break;
        // Both share one shape. The shaft ends at 0.25 + 0.3 = 0.55, inside the gem centred at
        // 0.56.
        case Weapon::Spear:
        case Weapon::Staff:
            MakePart(world, "Shaft", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.25f * s), Vector3(0.04f, 0.04f, 0.6f) * s, wood);
            MakePart(world, "Gem", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.56f * s), Vector3(0.09f, 0.09f, 0.09f) * s, trim);
            break;
        case Weapon::Hammer:
        case Weapon::Mace:
            MakePart(world, "Haft", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.14f * s), Vector3(0.04f, 0.04f, 0.3f) * s, wood);
            // The hammer and the mace differ only in the material of the head.
            MakePart(world, "Head", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.3f * s), Vector3(0.16f, 0.12f, 0.12f) * s,
                     style.weapon == Weapon::Mace ? Toon("Gold", Colors::kGold) : steel);
            break;
        case Weapon::Club:
            MakePart(world, "Club", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.2f * s), Vector3(0.09f, 0.09f, 0.36f) * s, wood);
            break;
        case Weapon::Dagger:
            MakePart(world, "Blade", arm, MeshShape::Cube, hand + Vector3(0, 0, 0.12f * s), Vector3(0.03f, 0.04f, 0.2f) * s, steel);
            break;
        case Weapon::Fists:
            // Only the arm passed in gets a glove.
            MakePart(world, "Glove", arm, MeshShape::Cube, hand, Vector3(0.14f, 0.12f, 0.14f) * s, trim);
            break;
    }
}

}  // namespace

Engine::GameObject& BuildCharacterModel(Engine::World& world, Engine::Transform& parent, const SkinStyle& style,
                                        float height) {
    // The parts stack up to nearly the full height: the legs reach 0.34, the body 0.72 and the
    // head 0.99. At height 2 that is 0.68, 1.44 and 1.98; headgear may rise above it.
    const float s = height;
    Engine::GameObject& model = world.CreateObject("Model", &parent);
    Engine::Transform& root = model.GetTransform();
    // The body first: it is the renderer that takes the side's colour.
    MakePart(world, "Body", root, MeshShape::Cube, Vector3(0, 0.53f * s, 0), Vector3(0.36f, 0.38f, 0.24f) * s,
             Toon("Tunic", Color::White()));
    const auto face = Toon(style.name + " face", style.face);
    const auto limbs = Toon(style.name + " limbs", style.limbs);
    Engine::GameObject& head = world.CreateObject("Head", &root);
    head.GetTransform().SetLocalPosition(Vector3(0, 0.72f * s, 0));
    // The head cube starts 0.01 below its pivot and so sinks slightly into the body, which closes
    // the seam at the neck.
    MakePart(world, "HeadMesh", head.GetTransform(), MeshShape::Cube, Vector3(0, 0.13f * s, 0), Vector3(0.28f * s), face);
    const auto eyes = Toon("Eyes", Color{0.1f, 0.1f, 0.12f, 1});
    // The eyes are centred on the head's front face, at half of 0.28, so half of each cube stands
    // out and stays visible.
    MakePart(world, "EyeL", head.GetTransform(), MeshShape::Cube, Vector3(-0.06f * s, 0.15f * s, 0.14f * s), Vector3(0.04f * s), eyes);
    MakePart(world, "EyeR", head.GetTransform(), MeshShape::Cube, Vector3(0.06f * s, 0.15f * s, 0.14f * s), Vector3(0.04f * s), eyes);
    AddHeadgear(world, head.GetTransform(), style, s);

    // The joint lies beyond the body's half width of 0.18 plus half the arm's 0.11, which keeps
    // the arm just clear of the body as it swings.
    Limb(world, "ArmL", root, Vector3(-0.24f * s, 0.7f * s, 0), Vector3(0.11f, 0.32f, 0.13f) * s, limbs);
    Engine::Transform& armR = Limb(world, "ArmR", root, Vector3(0.24f * s, 0.7f * s, 0), Vector3(0.11f, 0.32f, 0.13f) * s, limbs);
    AddWeapon(world, armR, style, s);
    // Joint height and leg length are both 0.34, so the feet end at the model's origin; change
    // them together or the character floats or sinks. The legs stay within the body's width, with
    // a gap of 0.04 between them.
    Limb(world, "LegL", root, Vector3(-0.09f * s, 0.34f * s, 0), Vector3(0.14f, 0.34f, 0.16f) * s, limbs);
    Limb(world, "LegR", root, Vector3(0.09f * s, 0.34f * s, 0), Vector3(0.14f, 0.34f, 0.16f) * s, limbs);
    return model;
}

}  // namespace Scenes
