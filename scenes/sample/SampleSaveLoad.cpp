/*
 * Builds the whole sample scene in code: camera and light, a walled arena, the savable enemies and
 * spawner, and the controls on screen. The cube template is obtained first, because the spawner is
 * given a reference to it. Object names are part of the contract here, since the sample's
 * components find the static objects and the buttons by paths made of these names. The controls
 * stand on a root of their own, outside Level, so they can outlive it.
 */
#include "scenes/sample/SampleSaveLoad.h"

#include <array>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Canvas.h"
#include "meta/SkinType.h"
#include "scenes/Layers.h"
#include "scenes/Models.h"
#include "scenes/Palette.h"
#include "scenes/UiKit.h"
#include "scenes/sample/CallSaveLoad.h"
#include "scenes/sample/PushMe.h"
#include "scenes/sample/SomeCube.h"
#include "scenes/sample/SomeEnemy.h"
#include "scenes/sample/SomeSpawner.h"
#include "store/SaveHandler.h"

namespace Scenes {

using Engine::Color;
using Engine::MeshShape;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// Deeper than wide, to fit a screen held upright.
constexpr float kArenaHalfWidth = 3.6f;
// Doubled, the two halves give a ground 7.2 wide and 10 deep, centred on the origin.
constexpr float kArenaHalfDepth = 5.0f;
constexpr float kEnemyHeight = 1.6f;
constexpr float kCubeSize = 0.6f;
// Shared by the spawner and the template cube. At y = 4 it lies above the walls' top at 2, and its
// x and z are well inside the arena.
constexpr Vector3 kSpawnerPosition{0.0f, 4.0f, 2.2f};
// The upward part of a push is this whole value. At a gravity of 9.81 it lifts a body about 3.5² /
// 19.62 = 0.62 units, far less than the walls' height.
constexpr float kPush = 3.5f;
constexpr float kSpin = 20.0f;
constexpr float kWallHeight = 2.0f;

// A cube that falls and tumbles; a dynamic object of the snapshot, made again from this template.
Engine::GameObject& BuildCubeTemplate(Engine::World& world) {
    Engine::GameObject& cube = world.CreateTemplate("Cube");
    cube.GetTransform().SetLocalPosition(kSpawnerPosition);
    MakePart(world, "CubeMesh", cube.GetTransform(), MeshShape::Cube, Vector3(0.0f),
             Vector3(kCubeSize), Toon("Cube", Colors::kGold));
    cube.AddComponent<Engine::BoxCollider>().SetSize(Vector3(kCubeSize));
    cube.AddComponent<Engine::Rigidbody>().SetMass(0.5f);
    // This is also the key under which the cube is registered below. The two have to agree, so
    // that a snapshot naming the path leads back to this template.
    cube.AddComponent<Stowhold::SaveHandler>().templatePath = kSampleCubePath;
    cube.AddComponent<Stowhold::SomeCube>();
    world.GetResources().Add(kSampleCubePath, cube);
    return cube;
}

void BuildCameraAndLight(Engine::World& world) {
    Engine::GameObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition(Vector3(0.0f, 14.0f, -12.5f));
    // From 14 units up and 10.9 back from this target, the view slopes down by about 52 degrees.
    eye.GetTransform().LookAt(Vector3(0.0f, 0.0f, -1.6f));
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.nearClip = 0.5f;
    camera.farClip = 100.0f;
    camera.background = Color{0.55f, 0.80f, 0.98f, 1.0f};

    Engine::GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles(Vector3(55.0f, -30.0f, 0.0f));
    auto& light = sun.AddComponent<Engine::Light>();
    light.color = Color{1.0f, 0.97f, 0.9f, 1.0f};
}

void BuildArena(Engine::World& world, Engine::Transform& level) {
    // The slab is 1 thick and centred at y = -0.5, so its top is at y = 0, the height at which the
    // enemies are placed.
    Engine::GameObject& ground =
        MakePart(world, "Ground", level, MeshShape::Cube, Vector3(0.0f, -0.5f, 0.0f),
                 Vector3(kArenaHalfWidth * 2.0f, 1.0f, kArenaHalfDepth * 2.0f),
                 Toon("Grass", Colors::kGrass));
    ground.SetLayer(kGround);
    ground.AddComponent<Engine::BoxCollider>();
    // Walls higher than a push lifts an enemy keep it, and the cubes, in the arena and in sight.
    const auto stone = Toon("Stone", Colors::kStone);
    // Each pass places one side wall and one end wall. They are 0.5 thick and centred 0.25 beyond
    // the ground's edge, so their inner faces lie exactly at x = ±3.6 and z = ±5. The side walls
    // are 11 long and reach z = ±5.5, the outer faces of the end walls, which closes the corners.
    for (const float side : {-1.0f, 1.0f}) {
        MakePart(world, "Wall", level, MeshShape::Cube,
                 Vector3(side * (kArenaHalfWidth + 0.25f), kWallHeight * 0.5f, 0.0f),
                 Vector3(0.5f, kWallHeight, kArenaHalfDepth * 2.0f + 1.0f), stone)
            .AddComponent<Engine::BoxCollider>();
        MakePart(world, "Wall", level, MeshShape::Cube,
                 Vector3(0.0f, kWallHeight * 0.5f, side * (kArenaHalfDepth + 0.25f)),
                 Vector3(kArenaHalfWidth * 2.0f, kWallHeight, 0.5f), stone)
            .AddComponent<Engine::BoxCollider>();
    }
}

void BuildEnemy(Engine::World& world, Engine::Transform& parent, const std::string& name,
                const Vector3& at, Vitrok::SkinType skin) {
    Engine::GameObject& enemy = world.CreateObject(name, &parent);
    enemy.GetTransform().SetPosition(at);
    BuildCharacterModel(world, enemy.GetTransform(), StyleOf(skin), kEnemyHeight);
    auto& collider = enemy.AddComponent<Engine::BoxCollider>();
    // The enemy's origin is at its feet, so the box is raised by half its height and spans y from
    // 0 to 1.6.
    collider.SetCenter(Vector3(0.0f, kEnemyHeight * 0.5f, 0.0f));
    collider.SetSize(Vector3(0.8f, kEnemyHeight, 0.5f));
    enemy.AddComponent<Engine::Rigidbody>().SetMass(2.0f);
    enemy.AddComponent<Stowhold::SomeEnemy>();
}

void BuildSaveableObjects(Engine::World& world, Engine::Transform& level,
                          Engine::GameObject& cube) {
    // Under Level this name forms CallSaveLoad::kStaticObjectsPath. If only one of them were
    // renamed, StaticObjects would return an empty list and neither the enemies nor the spawner
    // would be passed to SaveHandler.
    Engine::GameObject& saveable = world.CreateObject("SaveableSceneObjs", &level);
    Engine::GameObject& enemies = world.CreateObject("Enemies", &saveable.GetTransform());
    const std::array<Vitrok::SkinType, 3> skins = {Vitrok::SkinType::S2, Vitrok::SkinType::S5,
                                                   Vitrok::SkinType::S8};
    for (std::size_t i = 0; i < skins.size(); ++i) {
        // The indices 0, 1 and 2 give x = -2.2, 0 and 2.2. With boxes 0.8 wide, that leaves 1.4
        // between neighbours.
        const float x = (static_cast<float>(i) - 1.0f) * 2.2f;
        BuildEnemy(world, enemies.GetTransform(), "Enemy " + std::to_string(i + 1),
                   Vector3(x, 0.0f, -0.5f), skins[i]);
    }
    Engine::GameObject& spawner = world.CreateObject("Spawner", &saveable.GetTransform());
    spawner.GetTransform().SetPosition(kSpawnerPosition);
    MakePart(world, "Hatch", spawner.GetTransform(), MeshShape::Cylinder,
             Vector3(0.0f, 0.45f, 0.0f), Vector3(0.9f, 0.08f, 0.9f), Toon("Hatch", Colors::kWood));
    // SomeSpawner::Spawn dereferences this without a check, so it has to be set before the first
    // cube is dropped.
    spawner.AddComponent<Stowhold::SomeSpawner>().template_ = cube;
}

// The controls, on a root that outlives scene loads together with the components they call.
void BuildControls(Engine::World& world) {
    namespace Ui = Scenes::Ui;
    // Building the scene again makes a second root while the first still lives; the second one's
    // CallSaveLoad then destroys it together with its controls.
    Engine::GameObject& root = world.CreateObject("SaveLoad");
    Engine::GameObject& screen = world.CreateObject("SaveLoadTest", &root.GetTransform());
    screen.AddComponent<Engine::Canvas>().SetHeightWeight(0.0f);
    Engine::Transform& panel = screen.GetTransform();
    Ui::Label(world, panel, "Title", "Snapshot sample", Vector2(0.5f, 1.0f), Vector2(0.0f, -90.0f),
              Vector2(1000.0f, 100.0f), 64, Ui::Colors::kInk);
    struct Control {
        const char* name;
        const char* text;
        Vector2 anchor;
        Vector2 position;
        Color color;
    };
    // The names are the last parts of the paths that CallSaveLoad and PushMe give to SampleButton,
    // which throws if one is not found. The text beside a name can change freely.
    const std::array<Control, 5> controls = {{
        {"SaveButton", "Save", {0.5f, 0.0f}, {-260.0f, 330.0f}, Ui::Colors::kGreen},
        {"LoadButton", "Load", {0.5f, 0.0f}, {260.0f, 330.0f}, Ui::Colors::kBlue},
        {"Next", "Next", {0.5f, 0.0f}, {-340.0f, 150.0f}, Ui::Colors::kMuted},
        {"Force", "Force", {0.5f, 0.0f}, {0.0f, 150.0f}, Ui::Colors::kRed},
        {"Add", "Add", {0.5f, 0.0f}, {340.0f, 150.0f}, Ui::Colors::kOrange},
    }};
    for (const Control& control : controls) {
        // The position picks the size: Save and Load at y = 330 get the wide one, the three at y =
        // 150 the narrow one. Save and Load have centres 520 apart, leaving a gap of 60; the lower
        // row has centres 340 apart, leaving 40.
        const Vector2 size =
            control.position.y > 200.0f ? Vector2(460.0f, 140.0f) : Vector2(300.0f, 130.0f);
        Ui::MakeButton(world, panel, control.name, control.text, control.anchor, control.position,
                       size, control.color, 60);
    }
    // The components belong on root and not on screen, because the button paths they look up begin
    // with "SaveLoadTest/", a child of their own object.
    root.AddComponent<Stowhold::CallSaveLoad>();
    // Gentler than the defaults, so that a pushed enemy stays inside the arena's walls.
    auto& push = root.AddComponent<Stowhold::PushMe>();
    push.amount = kPush;
    push.torqueAmount = kSpin;
}

}  // namespace

void BuildSampleSaveLoad(Engine::World& world) {
    const Engine::Ref<Engine::GameObject> stored = world.GetResources().Find(kSampleCubePath);
    // A stored template is reused, so the spawners of successive builds share one cube and the
    // path is registered only once.
    Engine::GameObject& cube = stored ? *stored : BuildCubeTemplate(world);
    BuildCameraAndLight(world);
    Engine::GameObject& level = world.CreateObject("Level");
    BuildArena(world, level.GetTransform());
    BuildSaveableObjects(world, level.GetTransform(), cube);
    BuildControls(world);
}

}  // namespace Scenes
