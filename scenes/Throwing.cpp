/*
 * Builds the two throwers of the battle as stored templates, one steered through a joystick and
 * one by the bot. Each thrower's builder creates a root, adds components to it, hangs child
 * objects below, and calls UpdateReferences last, once the whole tree exists. Both go through
 * BuildLauncher, which puts a launcher and its block pool on one object and gives it a spawn and a
 * preview point. Fields are set by their names as strings, so a field renamed in its class has to
 * be renamed here too.
 */
#include "scenes/Throwing.h"

#include "blocks/BlockPool.h"
#include "blocks/ThrowBlocks.h"
#include "core/INeedReference.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "scenes/Icons.h"
#include "scenes/Layers.h"
#include "scenes/Models.h"
#include "scenes/Palette.h"

namespace Scenes {

using Engine::MeshShape;
using Engine::SetField;
using Engine::SetRef;
using Engine::Vector2;
using Engine::Vector3;

namespace {

constexpr Engine::Color kDotColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Engine::Color kDotRimColor{0.10f, 0.12f, 0.30f, 1.0f};
constexpr float kDotSize = 0.30f;
constexpr float kDotRimSize = 0.46f;
// Towards the camera, which looks down on the field from high behind the player: the dot's
// light core sits in front of its dark rim there, and the rim shows round it.
constexpr Vector3 kTowardsCamera{0.0f, 0.8f, -0.6f};
constexpr Engine::Color kCrossColor{1.0f, 0.95f, 0.3f, 1.0f};
// Negative z is the player's side of the wall, so the cross is drawn nearer to the player than the
// point it marks.
constexpr float kCrossDepth = -0.9f;
constexpr Engine::Color kStickBackColor{1.0f, 1.0f, 1.0f, 0.85f};
constexpr Engine::Color kStickHandleColor{1.0f, 1.0f, 1.0f, 0.9f};

// The position is local to the parent. It equals a world position only while the objects above it
// stay at the origin, unturned and unscaled.
Engine::GameObject& Placed(Engine::World& world, const std::string& name, Engine::Transform& parent,
                           const Vector3& position) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
}

// Returns the rectangle, since callers lay it out next; they reach the image beside it through
// GetComponent.
Engine::UiRect& Element(Engine::World& world, const std::string& name, Engine::Transform& parent,
                        const Engine::Color& color) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    Engine::UiRect& rect = object.AddComponent<Engine::UiRect>();
    object.AddComponent<Engine::Image>().SetColor(color);
    return rect;
}

// Turns typed references into the plain object pointers that SetRefs takes, keeping their order
// and number. Nothing is filtered out.
std::vector<Engine::Object*> Objects(const std::vector<Engine::Ref<Vitrok::Block>>& blocks) {
    std::vector<Engine::Object*> objects;
    for (const Engine::Ref<Vitrok::Block>& block : blocks) {
        objects.push_back(block.Get());
    }
    return objects;
}

}  // namespace

Engine::GameObject& BuildDotTemplate(Engine::World& world) {
    Engine::GameObject& root = world.CreateTemplate("Aim Dot");
    MakePart(world, "Rim", root.GetTransform(), MeshShape::Sphere, Vector3(0.0f),
             Vector3(kDotRimSize), Unlit("Aim Dot Rim", kDotRimColor));
    // The offset is half the difference in size plus a small margin: (0.46 - 0.30) * 0.5 + 0.02 =
    // 0.10 along a direction of length 1. With the sizes as diameters, the core reaches 0.10 +
    // 0.15 = 0.25 towards the camera and the rim 0.23, so the core shows through. Without the 0.02
    // the two surfaces would just touch there.
    MakePart(world, "Ball", root.GetTransform(), MeshShape::Sphere,
             kTowardsCamera * ((kDotRimSize - kDotSize) * 0.5f + 0.02f), Vector3(kDotSize),
             Unlit("Aim Dot", kDotColor));
    return root;
}

Engine::GameObject& BuildCross(Engine::World& world, Engine::Transform& parent) {
    Engine::GameObject& cross = world.CreateObject("Aim Cross", &parent);
    const auto paint = Unlit("Aim Cross", kCrossColor);
    // Two equal bars turned opposite ways about z form an X. Each spans (1.2 + 0.18) * 0.707,
    // about 0.98, in width and height, so the mark stays just under one unit across.
    for (const float angle : {45.0f, -45.0f}) {
        // In front of the phantom block, whose chunks stand out of the wall's plane.
        Engine::GameObject& bar =
            MakePart(world, "Bar", cross.GetTransform(), MeshShape::Cube,
                     Vector3(0, 0, kCrossDepth), Vector3(1.2f, 0.18f, 0.05f), paint);
        bar.GetTransform().SetLocalEulerAngles(Vector3(0, 0, angle));
    }
    cross.SetActive(false);
    return cross;
}

Vitrok::BlockLauncher& BuildLauncher(Engine::World& world, Engine::Transform& parent, E_Owner owner,
                                     const std::vector<Engine::Ref<Vitrok::Block>>& blocks,
                                     const Vector3& spawn, const Vector3& preview,
                                     Engine::GameObject* cross) {
    Engine::GameObject& root =
        world.CreateObject(owner == E_Owner::player ? "Player Launcher" : "Bot Launcher", &parent);
    auto& launcher = root.AddComponent<Vitrok::BlockLauncher>();
    // The pool sits on the launcher's own object and gets the block templates in the order of
    // `blocks`.
    Engine::SetRefs(root.AddComponent<Vitrok::BlockPool>(), "_blockTemplates", Objects(blocks));
    launcher.Owner = owner;
    SetRef(launcher, "_spawnPosition",
           Placed(world, "Spawn", root.GetTransform(), spawn).GetTransform());
    Engine::Transform& previewPoint =
        Placed(world, "Preview", root.GetTransform(), preview).GetTransform();
    // The scale is set on the point and not on the block templates, which both launchers share and
    // which must keep their full size for the throw.
    previewPoint.SetLocalScale(Vector3(kPreviewScale));
    SetRef(launcher, "_previewPosition", previewPoint);
    SetRef(launcher, "_crossObject", cross);
    return launcher;
}

FloatingJoystick& BuildJoystick(Engine::World& world, Engine::Transform& parent) {
    Engine::GameObject& controls = world.CreateObject("Controls", &parent);
    controls.AddComponent<Engine::Canvas>();
    // The area needs an image to take touches, but a clear one, so that nothing is drawn over the
    // field.
    Engine::UiRect& area =
        Element(world, "Joystick", controls.GetTransform(), Engine::Color::Clear());
    // With no size added to the anchors, the area fills exactly the full width and the lowest 0.6
    // of the canvas at any screen size.
    area.SetAnchors(Vector2(0.0f), Vector2(1.0f, kJoystickAreaHeight)).SetSizeDelta(Vector2(0.0f));
    Engine::UiRect& background = Element(world, "Background", area.GetTransform(), kStickBackColor);
    background.Place(Vector2(0.5f), Vector2(0.0f), Vector2(kJoystickRadius * 2.0f));
    background.GetComponent<Engine::Image>()->SetSprite(Icons::StickBase());
    // The handle is a child of the background, so it moves along with it. It is 120 units across
    // on a background of 300.
    Engine::UiRect& handle = Element(world, "Handle", background.GetTransform(), kStickHandleColor);
    handle.Place(Vector2(0.5f), Vector2(0.0f), Vector2(kJoystickRadius * 0.8f));
    handle.GetComponent<Engine::Image>()->SetSprite(Icons::StickKnob());
    auto& joystick = area.GetGameObject().AddComponent<FloatingJoystick>();
    joystick.SetBackground(background);
    joystick.SetHandle(handle);
    return joystick;
}

Engine::GameObject& BuildPlayerThrowerTemplate(
    Engine::World& world, const std::vector<Engine::Ref<Vitrok::Block>>& blocks) {
    Engine::GameObject& root = world.CreateTemplate("Player Thrower");
    auto& aiming = root.AddComponent<Vitrok::Aiming>();
    auto& trajectory = root.AddComponent<Vitrok::Trajectory>();
    root.AddComponent<Vitrok::ThrowBlocks>();

    // Built before the launcher because the launcher and the trajectory must both refer to this
    // same object.
    Engine::GameObject& cross = BuildCross(world, root.GetTransform());
    // The base is left unturned, so its forward axis is that of the thrower's root.
    Engine::GameObject& base = Placed(world, "Aim Base", root.GetTransform(), kPlayerBase);
    BuildLauncher(world, root.GetTransform(), E_Owner::player, blocks, kPlayerSpawn, kPlayerPreview,
                  &cross);
    BuildJoystick(world, root.GetTransform());

    SetField(aiming, "_throwMultiplier", kThrowSpeed);
    SetField(aiming, "_horizontalAim", kSideSpeed);
    SetField(aiming, "_verticalAim", kUpSpeed);
    SetRef(aiming, "_basePosition", base.GetTransform());
    // The dot is a stored template of its own, not a child of the thrower.
    SetRef(trajectory, "_dotTemplate", BuildDotTemplate(world));
    // Throws are quick: dots close in time keep ten of them between the thrower and the wall, and
    // none so near the glass that the cast from it would start inside the physics' margin.
    SetField(trajectory, "_dotOffset", kDotInterval);
    // 48 dots at 0.05 s cover 2.4 s of flight. At 16 m/s forward they lie 0.8 m apart, so the 8 m
    // from the base to the wall take ten steps.
    SetField(trajectory, "_dotAmount", kDotCount);
    SetField(trajectory, "_castLayer", kAimMask);
    SetRef(trajectory, "_crossObject", cross);
    // Has to stay after all the building above, since references can only be resolved to
    // components and children that already exist.
    Brennock::RefSystem::UpdateReferences(root, false);
    return root;
}

Engine::GameObject& BuildBotThrowerTemplate(Engine::World& world,
                                            const std::vector<Engine::Ref<Vitrok::Block>>& blocks) {
    Engine::GameObject& root = world.CreateTemplate("Bot Thrower");
    auto& bot = root.AddComponent<Vitrok::EnemyAI>();
    // The owner is stored twice, here and on the launcher through BuildLauncher; the two have to
    // agree.
    bot.owner = E_Owner::bot;
    BuildLauncher(world, root.GetTransform(), E_Owner::bot, blocks, kBotSpawn, kBotPreview,
                  nullptr);
    Brennock::RefSystem::UpdateReferences(root, false);
    return root;
}

}  // namespace Scenes
