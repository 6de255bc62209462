/*
 * Builds two showcase scenes from simple meshes, with no asset files: a staged battle with an
 * interface, and a crowd of 300 units. Both lay the camera, water and island first, then create a
 * DemoDirector before the wall and the units, because building those fills the director's lists of
 * runners, fighters and particle bursts. Once the scene runs the director works from these lists
 * alone: Update moves the runners along z and sends them round again, while Beat sets off blows,
 * jumps and bursts on a timer. The layout holds no randomness, so each build gives the same
 * picture.
 */
#include "app/DemoScene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace Vitrok::App {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::MeshShape;
using Engine::Quaternion;
using Engine::Transform;
using Engine::Vector3;
using Engine::World;

constexpr Color kPlayerColor{0.20f, 0.55f, 1.00f, 1.0f};
constexpr Color kBotColor{1.00f, 0.30f, 0.34f, 1.0f};
constexpr Color kGrass{0.45f, 0.80f, 0.32f, 1.0f};
constexpr Color kGrassStripe{0.40f, 0.74f, 0.29f, 1.0f};
constexpr Color kSand{0.98f, 0.86f, 0.58f, 1.0f};
constexpr Color kStone{0.80f, 0.80f, 0.84f, 1.0f};
constexpr Color kWood{0.62f, 0.42f, 0.26f, 1.0f};
constexpr Color kLeaves{0.26f, 0.66f, 0.30f, 1.0f};
constexpr Color kGold{1.00f, 0.80f, 0.18f, 1.0f};
constexpr Color kSteel{0.82f, 0.86f, 0.92f, 1.0f};
constexpr Color kInk{0.12f, 0.12f, 0.18f, 1.0f};

// The wall comes to 6 x 1.5 = 9 units wide and 5 high above its base. kPainted takes its size from
// these counts: raising one leaves the added cells 0 until the table grows, and lowering one stops
// the table from compiling.
constexpr int kWallColumns = 6;
constexpr int kWallRows = 5;
constexpr float kPanelWidth = 1.5f;
constexpr float kPanelHeight = 1.0f;
constexpr float kWallZ = 1.0f;
constexpr float kWallBase = 0.3f;

// A turn about the vertical axis. The player's side is set at 0 and the bot's at 180, so that the
// two face each other along z.
Quaternion Facing(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Engine::kUp);
}

// Position, rotation and scale are relative to `parent`; with a null parent they count from the
// scene's root. The material is shared, not copied, so changing it later changes each object that
// was given it.
GameObject& Shape(World& world, Transform* parent, std::string name, MeshShape shape,
                  const std::shared_ptr<Engine::Material>& material, const Vector3& position,
                  const Vector3& scale, const Quaternion& rotation = Engine::IdentityRotation()) {
    GameObject& object = world.CreateObject(std::move(name), parent);
    object.GetTransform().SetLocalPosition(position);
    object.GetTransform().SetLocalRotation(rotation);
    object.GetTransform().SetLocalScale(scale);
    auto& renderer = object.AddComponent<Engine::Renderer>();
    renderer.SetMesh(Engine::Mesh::Of(shape));
    renderer.SetSharedMaterials({material});
    return object;
}

GameObject& Cube(World& world, Transform* parent, std::string name,
                 const std::shared_ptr<Engine::Material>& material, const Vector3& position,
                 const Vector3& scale, const Quaternion& rotation = Engine::IdentityRotation()) {
    return Shape(world, parent, std::move(name), MeshShape::Cube, material, position, scale,
                 rotation);
}

// An object without a mesh, used as a joint or a group. Pieces hang from it rather than from one
// another because a parent's scale passes on to its children: a cube stretched to make a trunk
// would stretch the crown as well.
GameObject& Pivot(World& world, Transform* parent, std::string name, const Vector3& position) {
    GameObject& object = world.CreateObject(std::move(name), parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
}

std::shared_ptr<Engine::Material> GlassMaterial(const Color& color) {
    auto material = std::make_shared<Engine::Material>("Glass", Engine::Shading::Transparent);
    material->SetColor("_BaseColor", color);
    material->SetColor("_HColor", Color::White());
    material->SetColor("_SColor", Color{0.75f, 0.80f, 0.92f, 1.0f});
    return material;
}

void CameraAndLight(World& world) {
    GameObject& camera = world.CreateObject("Main Camera");
    // The position must be set before LookAt, which turns the camera from where it stands. From
    // here the view drops 25 units over 21.8, about 49 degrees down, from behind the player's end
    // of the island.
    camera.GetTransform().SetPosition(Vector3(0.0f, 25.0f, -21.0f));
    camera.GetTransform().LookAt(Vector3(0.0f, 0.0f, 0.8f));
    auto& lens = camera.AddComponent<Engine::Camera>();
    lens.fieldOfView = 46.0f;
    lens.background = Color{0.42f, 0.72f, 0.98f, 1.0f};

    GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetRotation(Engine::LookRotation(Vector3(0.45f, -1.0f, 0.55f)));
    sun.AddComponent<Engine::Light>().intensity = 1.0f;
}

void Water(World& world) {
    auto water = std::make_shared<Engine::Material>("Water", Engine::Shading::Water);
    water->SetColor("_BaseColor", Color{0.16f, 0.62f, 0.88f, 1.0f});
    water->SetColor("_SColor", Color{0.80f, 0.86f, 0.96f, 1.0f});
    water->SetMainTextureScale(Engine::Vector2(7.0f, 7.0f));
    // The beach spans y -0.72 to -0.12, so a surface at -0.45 cuts through it and leaves 0.33 of
    // sand standing out of the water.
    Shape(world, nullptr, "Water", MeshShape::Plane, water, Vector3(0.0f, -0.45f, 2.0f),
          Vector3(7.0f, 1.0f, 7.0f));
}

void Island(World& world) {
    GameObject& island = world.CreateObject("Island");
    Cube(world, &island.GetTransform(), "Beach", ToonMaterial(kSand), Vector3(0.0f, -0.42f, 1.0f),
         Vector3(12.6f, 0.6f, 26.6f));
    // Centre -0.3 and height 0.6 put the top of the grass at y = 0. That is the ground level which
    // the trees, the towers and the units all count on.
    Cube(world, &island.GetTransform(), "Grass", ToonMaterial(kGrass), Vector3(0.0f, -0.3f, 1.0f),
         Vector3(11.6f, 0.6f, 25.6f));
    const auto stripe = ToonMaterial(kGrassStripe);
    // The band number goes up by twos, so the centres lie 4 units apart (-11.8, -7.8, up to 12.2)
    // and each 2-unit stripe is followed by as much plain grass. The stripes reach 0.01 above the
    // grass, since faces at the same height would flicker.
    for (int band = 0; band < 13; band += 2) {
        Cube(world, &island.GetTransform(), "Stripe", stripe,
             Vector3(0.0f, 0.005f, -11.8f + 2.0f * float(band)), Vector3(11.6f, 0.01f, 2.0f));
    }
    // Trees and rocks along the shores.
    const auto trunk = ToonMaterial(kWood);
    const auto leaves = ToonMaterial(kLeaves);
    const auto rock = ToonMaterial(Color{0.70f, 0.72f, 0.78f, 1.0f});
    constexpr std::array<std::array<float, 3>, 6> kTrees{{{-5.0f, 0.0f, -10.5f},
                                                          {5.1f, 0.0f, -6.5f},
                                                          {-5.2f, 0.0f, 5.5f},
                                                          {5.0f, 0.0f, 9.0f},
                                                          {-5.0f, 0.0f, 12.5f},
                                                          {5.2f, 0.0f, 13.2f}}};
    for (const auto& [x, y, z] : kTrees) {
        GameObject& tree = Pivot(world, &island.GetTransform(), "Tree", Vector3(x, y, z));
        // The pieces overlap a little so that no gap shows: the trunk ends at 1.2 where the crown
        // starts at 1.1, and the crown ends at 2.1 where the top starts at 2.05.
        Cube(world, &tree.GetTransform(), "Trunk", trunk, Vector3(0, 0.6f, 0),
             Vector3(0.3f, 1.2f, 0.3f));
        Cube(world, &tree.GetTransform(), "Crown", leaves, Vector3(0, 1.6f, 0),
             Vector3(1.1f, 1.0f, 1.1f), Facing(20.0f));
        Cube(world, &tree.GetTransform(), "Top", leaves, Vector3(0, 2.3f, 0),
             Vector3(0.6f, 0.5f, 0.6f), Facing(45.0f));
    }
    Cube(world, &island.GetTransform(), "Rock", rock, Vector3(-4.8f, 0.2f, -3.0f),
         Vector3(0.8f, 0.5f, 0.7f), Facing(30.0f));
    Cube(world, &island.GetTransform(), "Rock", rock, Vector3(4.9f, 0.15f, 2.5f),
         Vector3(0.6f, 0.35f, 0.6f), Facing(10.0f));
}

// Which side painted each panel in the demo: 0 none, 1 the player, 2 the bot; the top row first.
constexpr int kPainted[kWallRows][kWallColumns] = {{0, 2, 2, 0, 0, 2},
                                                   {1, 0, 2, 2, 0, 0},
                                                   {1, 1, 0, 2, 1, 0},
                                                   {0, 1, 1, 0, 1, 2},
                                                   {1, 1, 0, 1, 1, 1}};

// Builds the wall around its pivot, so x runs from -4.5 to 4.5 and y counts from the ground. Each
// panel carries a particle system in its painter's colour, but only some are handed to the
// director to be played.
void Wall(World& world, DemoDirector& director) {
    GameObject& wall = Pivot(world, nullptr, "Wall", Vector3(0.0f, 0.0f, kWallZ));
    const auto clear = GlassMaterial(Color{0.86f, 0.95f, 1.0f, 0.30f});
    const auto player = GlassMaterial(kPlayerColor.WithAlpha(0.72f));
    const auto bot = GlassMaterial(kBotColor.WithAlpha(0.72f));
    const auto stone = ToonMaterial(kStone);
    const float halfWidth = kWallColumns * kPanelWidth / 2.0f;
    const float top = kWallBase + kWallRows * kPanelHeight;
    Cube(world, &wall.GetTransform(), "Base", stone, Vector3(0, kWallBase / 2, 0),
         Vector3(2 * halfWidth + 0.6f, kWallBase, 0.5f));
    for (const float side : {-1.0f, 1.0f}) {
        // With halfWidth 4.5 a post covers 4.5 to 4.8 at its side, touching the last panel's cell
        // and ending flush with the base. It is 0.2 taller than the wall, which sinks it 0.1 into
        // the ground and lifts it 0.1 above the glass.
        Cube(world, &wall.GetTransform(), "Post", stone,
             Vector3(side * (halfWidth + 0.15f), top / 2, 0), Vector3(0.3f, top + 0.2f, 0.4f));
    }
    for (int row = 0; row < kWallRows; ++row) {
        for (int column = 0; column < kWallColumns; ++column) {
            // Rows are built from the ground up while the table is written from the top down,
            // hence the flip: row 0, column 0 reads kPainted[4][0], which is 1, and stands at x
            // -3.75, y 0.8.
            const int painter = kPainted[kWallRows - 1 - row][column];
            const Vector3 position((float(column) + 0.5f) * kPanelWidth - halfWidth,
                                   kWallBase + (float(row) + 0.5f) * kPanelHeight, 0.0f);
            GameObject& panel =
                Cube(world, &wall.GetTransform(), "Panel",
                     painter == 0   ? clear
                     : painter == 1 ? player
                                    : bot,
                     position, Vector3(kPanelWidth - 0.08f, kPanelHeight - 0.08f, 0.12f));
            auto& burst = panel.AddComponent<Engine::ParticleSystem>();
            burst.startColor = painter == 2   ? kBotColor
                               : painter == 1 ? kPlayerColor
                                              : Color{0.8f, 0.95f, 1.0f, 1.0f};
            burst.speed = 4.5f;
            burst.size = 0.22f;
            // Picks six panels scattered over the wall: columns 0 and 5 of the lowest row, then
            // column 1 of row 1, column 2 of row 2 and so on up to column 4 of row 4. Their order
            // in the list is the order in which Beat plays them.
            if ((row * 7 + column * 3) % 5 == 0) {
                director.bursts.emplace_back(&burst);
            }
        }
    }
}

// Adds exactly one king to `kings`, at the end, so the list keeps the order in which towers were
// built; BuildDemoScene tells winner from loser by that. The king is a child of the tower and
// turns with it.
void Tower(World& world, const Vector3& position, const Color& side, float facing,
           std::vector<Engine::Ref<Engine::Animator>>& kings) {
    GameObject& tower = Pivot(world, nullptr, "Tower", position);
    tower.GetTransform().SetLocalRotation(Facing(facing));
    const auto stone = ToonMaterial(kStone);
    const auto banner = ToonMaterial(side);
    Shape(world, &tower.GetTransform(), "Base", MeshShape::Cylinder, stone, Vector3(0, 1.2f, 0),
          Vector3(2.6f, 1.2f, 2.6f));
    Shape(world, &tower.GetTransform(), "Rim", MeshShape::Cylinder, banner, Vector3(0, 2.5f, 0),
          Vector3(3.0f, 0.12f, 3.0f));
    for (int i = 0; i < 8; ++i) {
        // Eight blocks stand 45 degrees apart on a circle of radius 1.25. Sine goes to x and
        // cosine to z to agree with Facing: at 90 degrees both the block's place and its turned z
        // axis lie along +x, so a flat side faces outwards.
        const float angle = glm::radians(45.0f * float(i));
        Cube(world, &tower.GetTransform(), "Merlon", stone,
             Vector3(1.25f * std::sin(angle), 2.85f, 1.25f * std::cos(angle)),
             Vector3(0.45f, 0.5f, 0.45f), Facing(45.0f * float(i)));
    }
    // On the side away from the battle: characters have their eyes on +z, and the door is at -z,
    // behind the king's back.
    Cube(world, &tower.GetTransform(), "Door", ToonMaterial(kWood), Vector3(0, 0.6f, -1.27f),
         Vector3(0.8f, 1.2f, 0.1f));
    GameObject& king = MakeCharacter(world, &tower.GetTransform(), {side, kGold}, true);
    king.GetTransform().SetLocalPosition(Vector3(0, 2.56f, 0));
    king.GetTransform().SetLocalScale(Vector3(1.3f));
    kings.push_back(king.GetComponent<Engine::Animator>());
}

// A block of chunks laid out on a grid, in the thrower's colour.
void Block(World& world, const Vector3& position, const Quaternion& rotation, const Color& color,
           std::initializer_list<std::array<int, 2>> cells) {
    constexpr float kChunk = 0.42f;
    // Cell (0, 0) sits on the pivot, so the block turns about that chunk and not about its middle.
    // Chunks are 0.94 of the 0.42 grid step, which leaves a thin gap of about 0.025 that shows the
    // cells apart.
    GameObject& block = Pivot(world, nullptr, "Block", position);
    block.GetTransform().SetLocalRotation(rotation);
    const auto material = ToonMaterial(color, 0.55f);
    for (const auto& [x, y] : cells) {
        Cube(world, &block.GetTransform(), "Chunk", material,
             Vector3(float(x) * kChunk, float(y) * kChunk, 0.0f), Vector3(kChunk * 0.94f));
    }
}

void Launcher(World& world) {
    GameObject& launcher = Pivot(world, nullptr, "Launcher", Vector3(0.0f, 0.0f, -5.0f));
    Shape(world, &launcher.GetTransform(), "Pad", MeshShape::Cylinder, ToonMaterial(kStone),
          Vector3(0, 0.1f, 0), Vector3(1.6f, 0.1f, 1.6f));
    Shape(world, &launcher.GetTransform(), "Ring", MeshShape::Cylinder, ToonMaterial(kPlayerColor),
          Vector3(0, 0.16f, 0), Vector3(1.2f, 0.08f, 1.2f));
    // Blocks are made at the scene's root, not under the launcher. These are therefore scene
    // positions that repeat the launcher's z of -5, and moving the launcher means moving them too.
    Block(world, Vector3(-0.2f, 0.45f, -5.0f), Facing(0.0f), kPlayerColor,
          {{0, 0}, {1, 0}, {2, 0}, {1, 1}});
    // The next block waits beside it, see-through.
    Block(world, Vector3(1.8f, 0.35f, -5.6f), Facing(-15.0f), kPlayerColor.WithAlpha(0.5f),
          {{0, 0}, {0, 1}, {1, 1}, {1, 2}});

    // The dotted path of the throw and the cross on the aimed panel.
    auto dots = std::make_shared<Engine::Material>("Dots", Engine::Shading::Unlit);
    dots->SetColor("_BaseColor", Color{1.0f, 1.0f, 1.0f, 1.0f});
    const Vector3 from(0.2f, 0.9f, -5.0f);
    // The wall's glass has its front at z 0.94, so 0.85 keeps the thin bars of the cross just
    // before it instead of inside it.
    const Vector3 to(-1.5f, 3.8f, kWallZ - 0.15f);
    for (int i = 1; i < 12; ++i) {
        const float t = float(i) / 12.0f;
        // A straight line from hand to target plus a hump: 4t(1 - t) is 0 at both ends and 1 in
        // the middle, so 3.2 is the extra height at the top. Dot 6 has t = 0.5 and lands at y 2.35
        // + 3.2 = 5.55. The loop leaves out t = 0 and t = 1, where the block and the cross are.
        const Vector3 point = glm::mix(from, to, t) + Vector3(0, 3.2f * 4.0f * t * (1.0f - t), 0);
        Shape(world, nullptr, "Dot", MeshShape::Sphere, dots, point, Vector3(0.16f));
    }
    for (const float turn : {45.0f, -45.0f}) {
        Cube(world, nullptr, "Cross", dots, to, Vector3(0.7f, 0.12f, 0.02f),
             glm::angleAxis(glm::radians(turn), Engine::kForward));
    }
}

void Units(World& world, DemoDirector& director) {
    const CharacterColors player{kPlayerColor, Color{0.16f, 0.26f, 0.55f, 1.0f}};
    const CharacterColors bot{kBotColor, Color{0.55f, 0.16f, 0.20f, 1.0f}};
    struct Placement {
        float x, z;
        bool ours;
        int role;  // 0 runs, 1 fights, 2 lies fallen
    };
    // The order of the fighters matters. They enter the director's list as two pairs of
    // neighbours, one near z 8.6 and one near z -7.3, each with one unit of either side; Beat lets
    // even and odd places act in turn, so the two in a pair trade blows.
    constexpr Placement kUnits[] = {
        {-2.6f, 3.5f, true, 0},  {1.2f, 5.2f, true, 0},    {3.0f, 2.6f, true, 0},
        {-0.6f, 7.6f, true, 0},  {0.8f, 9.0f, true, 1},    {-1.9f, -2.0f, false, 0},
        {2.4f, -3.4f, false, 0}, {-3.4f, -6.4f, false, 0}, {0.3f, 8.2f, false, 1},
        {-2.0f, 8.6f, false, 2}, {2.6f, -1.0f, true, 2},   {-0.9f, -6.9f, false, 1},
        {-0.3f, -7.7f, true, 1}};
    for (const Placement& unit : kUnits) {
        GameObject& character = MakeCharacter(world, nullptr, unit.ours ? player : bot);
        Transform& transform = character.GetTransform();
        transform.SetLocalPosition(Vector3(unit.x, 0.0f, unit.z));
        transform.SetLocalScale(Vector3(0.62f));
        transform.SetLocalRotation(Facing(unit.ours ? 0.0f : 180.0f));
        auto animator = character.GetComponent<Engine::Animator>();
        // Runners and fighters are handed to the director, which drives them from then on. The
        // fallen are not, so they stay where they lie; their odd angles replace the facing set
        // above, which is why that line must come first.
        if (unit.role == 0) {
            animator->SetBool("Running", true);
            director.runners.push_back(animator);
        } else if (unit.role == 1) {
            director.fighters.push_back(animator);
        } else {
            animator->SetBool("Died", true);
            transform.SetLocalRotation(Facing(unit.ours ? 200.0f : -30.0f));
        }
    }
}

using Engine::Vector2;

// A white disc with a soft edge, for round badges and buttons.
std::shared_ptr<Engine::Sprite> DiscSprite() {
    constexpr int kSize = 128;
    auto texture = std::make_shared<Engine::Texture>();
    texture->name = "Disc";
    texture->width = kSize;
    texture->height = kSize;
    // The disc reaches the edges of the texture, and a repeating one could blend in pixels from
    // the opposite side there.
    texture->repeat = false;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float distance =
                glm::length(Vector2(float(x) + 0.5f, float(y) + 0.5f) - Vector2(kSize / 2.0f));
            // Alpha is 1 up to 63 pixels from the centre, 0 from 64 on, and falls in between,
            // which smooths the rim over one pixel. Pixel (127, 64) has its middle 63.5 away and
            // gets about 0.5. The half added to x and y measures from pixel middles, which keeps
            // the disc symmetric.
            const float alpha = std::clamp(kSize / 2.0f - distance, 0.0f, 1.0f);
            texture->SetPixel(x, y, Color{1.0f, 1.0f, 1.0f, alpha});
        }
    }
    return std::make_shared<Engine::Sprite>(Engine::Sprite{"Disc", texture});
}

// The offset is given from the anchor, so elements anchored at 1 take negative offsets and those
// at 0 positive ones to come inwards from the screen's edge.
GameObject& Element(World& world, Transform& parent, std::string name, const Vector2& anchor,
                    const Vector2& position, const Vector2& size) {
    GameObject& element = world.CreateObject(std::move(name), &parent);
    element.AddComponent<Engine::UiRect>().Place(anchor, position, size);
    return element;
}

Engine::Image& Picture(GameObject& element, const Color& color,
                       const std::shared_ptr<Engine::Sprite>& sprite = nullptr) {
    auto& image = element.AddComponent<Engine::Image>();
    image.SetColor(color);
    image.SetSprite(sprite);
    return image;
}

// The text gets an object of its own that fills the parent, so one element can carry a picture and
// words without both sitting on the same object.
Engine::Text& Label(World& world, Transform& parent, const std::string& text, int size,
                    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    GameObject& object = world.CreateObject("Label", &parent);
    object.AddComponent<Engine::UiRect>().Fill();
    auto& label = object.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(alignment);
    return label;
}

// The in-game screen: the level, the coins, the battle bar and a round button whose ring
// fills as it charges.
void Interface(World& world) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Engine::Canvas>();
    Transform& canvas = canvasObject.GetTransform();
    // One sprite serves the coin and all three layers of the button; being white, it takes on the
    // colour each picture is given.
    const auto disc = DiscSprite();
    const Color shade{0.05f, 0.10f, 0.25f, 0.45f};

    GameObject& level = Element(world, canvas, "Level", {0.5f, 1.0f}, {0, -120}, {560, 110});
    Label(world, level.GetTransform(), "LEVEL 7", 84);

    GameObject& coins = Element(world, canvas, "Coins", {1.0f, 1.0f}, {-200, -70}, {330, 96});
    Picture(coins, shade);
    GameObject& coin =
        Element(world, coins.GetTransform(), "Coin", {0.0f, 0.5f}, {48, 0}, {80, 80});
    Picture(coin, kGold, disc);
    GameObject& amount =
        Element(world, coins.GetTransform(), "Amount", {0.5f, 0.5f}, {40, 0}, {230, 96});
    Label(world, amount.GetTransform(), "1250", 60);

    GameObject& bar = Element(world, canvas, "BattleBar", {0.5f, 1.0f}, {0, -230}, {820, 46});
    Picture(bar, kBotColor);
    // Both bars have the same size and place. The player's covers 0.58 of the bot's, and the 0.42
    // left uncovered is what shows as the bot's share.
    GameObject& ours = Element(world, bar.GetTransform(), "Ours", {0.5f, 0.5f}, {0, 0}, {820, 46});
    Picture(ours, kPlayerColor).SetFillAmount(0.58f);

    GameObject& button = Element(world, canvas, "Boost", {1.0f, 0.0f}, {-140, 170}, {180, 180});
    Picture(button, shade, disc);
    // The charge is a whole disc, 180 across. The face, 140 across, is made after it and covers
    // its middle, so what remains to be seen is a ring 20 wide.
    GameObject& ring =
        Element(world, button.GetTransform(), "Charge", {0.5f, 0.5f}, {0, 0}, {180, 180});
    Engine::Image& charge = Picture(ring, kGold, disc);
    charge.SetFillMethod(Engine::FillMethod::Radial);
    charge.SetFillAmount(0.7f);
    GameObject& face =
        Element(world, button.GetTransform(), "Face", {0.5f, 0.5f}, {0, 0}, {140, 140});
    Picture(face, Color{0.98f, 0.55f, 0.12f, 1.0f}, disc);
    face.AddComponent<Engine::Button>();
    Label(world, face.GetTransform(), "x2", 64);
}

}  // namespace

// Each call makes a new material, so builders keep the result in a local and pass it to all the
// pieces that share a look. A shade of 0.55 gives about (0.51, 0.52, 0.65); blue is capped at 1
// because it would pass that once shade is above roughly 0.85.
std::shared_ptr<Engine::Material> ToonMaterial(const Color& color, float shade) {
    auto material = std::make_shared<Engine::Material>("Toon", Engine::Shading::Toon);
    material->SetColor("_BaseColor", color);
    material->SetColor("_HColor", Color::White());
    // Shade leans blue, as shadows under an open sky do.
    material->SetColor("_SColor",
                       Color{shade * 0.92f, shade * 0.95f, std::min(1.0f, shade * 1.18f), 1.0f});
    return material;
}

// The root is at the feet and each limb hangs from a pivot at its joint, so turning a pivot swings
// the limb from its end. Legs belong to the root, but head and arms belong to the chest and follow
// when it leans. Callers fetch the Animator from the returned root, so it must stay on that
// object.
GameObject& MakeCharacter(World& world, Transform* parent, const CharacterColors& colors,
                          bool crowned) {
    GameObject& root = world.CreateObject(crowned ? "King" : "Unit", parent);
    root.AddComponent<Engine::Animator>();
    Transform* const base = &root.GetTransform();
    const auto body = ToonMaterial(colors.body);
    const auto accent = ToonMaterial(colors.accent);
    const auto skin = ToonMaterial(colors.skin);
    const auto ink = ToonMaterial(kInk, 0.8f);
    const auto steel = ToonMaterial(crowned ? kGold : kSteel);

    for (const auto& [name, x] : {std::pair{"LegL", -0.16f}, std::pair{"LegR", 0.16f}}) {
        // The hip is at 0.8 and the leg's cube reaches 0.8 down from it, so the foot touches y = 0
        // and a character placed at ground level stands on it.
        GameObject& leg = Pivot(world, base, name, Vector3(x, 0.8f, 0.0f));
        Cube(world, &leg.GetTransform(), "Leg", accent, Vector3(0, -0.4f, 0),
             Vector3(0.27f, 0.8f, 0.32f));
    }
    GameObject& torso = Pivot(world, base, "Body", Vector3(0.0f, 0.8f, 0.0f));
    Transform* const chest = &torso.GetTransform();
    Cube(world, chest, "Torso", body, Vector3(0, 0.36f, 0), Vector3(0.64f, 0.74f, 0.42f));

    GameObject& head = Pivot(world, chest, "Head", Vector3(0.0f, 0.74f, 0.0f));
    Cube(world, &head.GetTransform(), "Face", skin, Vector3(0, 0.27f, 0),
         Vector3(0.52f, 0.52f, 0.52f));
    for (const float x : {-0.12f, 0.12f}) {
        // The face ends at z 0.26 and the eyes reach 0.272, just far enough out not to be buried
        // in it.
        Cube(world, &head.GetTransform(), "Eye", ink, Vector3(x, 0.3f, 0.262f),
             Vector3(0.08f, 0.12f, 0.02f));
    }
    if (crowned) {
        Cube(world, &head.GetTransform(), "Crown", steel, Vector3(0, 0.6f, 0),
             Vector3(0.56f, 0.16f, 0.56f));
        for (const auto& [x, z] : {std::pair{-0.2f, -0.2f}, std::pair{0.2f, -0.2f},
                                   std::pair{-0.2f, 0.2f}, std::pair{0.2f, 0.2f}}) {
            Cube(world, &head.GetTransform(), "Point", steel, Vector3(x, 0.74f, z), Vector3(0.12f));
        }
    } else {
        Cube(world, &head.GetTransform(), "Helmet", accent, Vector3(0, 0.56f, -0.02f),
             Vector3(0.58f, 0.16f, 0.58f));
    }
    for (const auto& [name, x] : {std::pair{"ArmL", -0.42f}, std::pair{"ArmR", 0.42f}}) {
        GameObject& arm = Pivot(world, chest, name, Vector3(x, 0.66f, 0.0f));
        Cube(world, &arm.GetTransform(), "Sleeve", body, Vector3(0, -0.3f, 0),
             Vector3(0.2f, 0.64f, 0.26f));
        Cube(world, &arm.GetTransform(), "Hand", skin, Vector3(0, -0.66f, 0), Vector3(0.19f));
        // Positive x is the right arm, the one that holds something. The blade is centred 0.3
        // ahead of the hand and 0.66 long, so it starts at the fist and points forwards.
        if (x > 0.0f) {
            Cube(world, &arm.GetTransform(), crowned ? "Sceptre" : "Sword", steel,
                 Vector3(0, -0.7f, 0.3f), Vector3(0.08f, 0.08f, 0.66f));
        }
    }
    return root;
}

void DemoDirector::Start() {
    // The first beat comes after 0.4 s, then one every 0.9 s.
    InvokeRepeating("Beat", 0.4f, 0.9f, &DemoDirector::Beat);
}

void DemoDirector::Update() {
    // Scaled by the frame's time, so the pace does not depend on the frame rate.
    const float step = runSpeed * GetWorld().GetTime().DeltaTime();
    for (const Engine::Ref<Engine::Animator>& runner : runners) {
        if (!runner) {
            continue;
        }
        Transform& transform = runner->GetTransform();
        // Runners have no parent, so the local position and the forward direction share the same
        // axes. One put under a turned or scaled parent would move wrongly.
        Vector3 position = transform.LocalPosition() + transform.Forward() * step;
        // Both ends are tested because the sides run opposite ways: the player's units leave at
        // farEnd and come back at nearEnd, the bot's the other way round. Only z changes, so each
        // keeps its lane.
        if (position.z > farEnd) {
            position.z = nearEnd;
        } else if (position.z < nearEnd) {
            position.z = farEnd;
        }
        transform.SetLocalPosition(position);
    }
}

void DemoDirector::Beat() {
    ++_beat;
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        // Every other fighter acts on a beat and the rest on the next one. On beat 2 those at 0, 2
        // and 4 act: 1 + 0 and 1 + 4 do not divide by 3 and give an attack, while 1 + 2 does and
        // gives a jump.
        if (fighters[i] && (static_cast<std::size_t>(_beat) + i) % 2 == 0) {
            fighters[i]->SetTrigger((_beat / 2 + static_cast<int>(i)) % 3 == 0 ? "Jump" : "Attack");
        }
    }
    // One burst on every second beat, going round the list: with the wall's six panels a full
    // round takes 12 beats, or 10.8 s. The test for an empty list must come first, as the
    // remainder by a size of 0 is undefined.
    if (!bursts.empty() && _beat % 2 == 0) {
        const auto& burst = bursts[static_cast<std::size_t>(_beat / 2) % bursts.size()];
        if (burst) {
            burst->Play();
        }
    }
}

void BuildDemoScene(World& world) {
    CameraAndLight(world);
    Water(world);
    Island(world);
    GameObject& stage = world.CreateObject("Demo");
    auto& director = stage.AddComponent<DemoDirector>();
    Wall(world, director);
    std::vector<Engine::Ref<Engine::Animator>> kings;
    // The player's tower must be built first: front() below is then the player's king, who wins,
    // and back() the bot's, who loses.
    Tower(world, Vector3(0.0f, 0.0f, -9.0f), kPlayerColor, 0.0f, kings);
    Tower(world, Vector3(0.0f, 0.0f, 11.0f), kBotColor, 180.0f, kings);
    kings.back()->SetTrigger("Defeat");
    kings.front()->SetTrigger("Victory");
    Launcher(world);
    // Two blocks caught in mid-air, one from each side. The tilt axes are normalised because
    // angleAxis expects a unit vector.
    Block(world, Vector3(1.4f, 4.6f, -1.6f),
          glm::angleAxis(glm::radians(25.0f), glm::normalize(Vector3(1, 1, 0))), kPlayerColor,
          {{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    Block(world, Vector3(-2.4f, 3.6f, 4.0f),
          glm::angleAxis(glm::radians(-35.0f), glm::normalize(Vector3(0, 1, 1))), kBotColor,
          {{0, 0}, {0, 1}, {0, 2}, {1, 0}});
    Units(world, director);
    Interface(world);
}

void BuildCrowdScene(World& world) {
    CameraAndLight(world);
    Water(world);
    Island(world);
    GameObject& stage = world.CreateObject("Crowd");
    auto& director = stage.AddComponent<DemoDirector>();
    // These ends enclose the starting places below, which run from z -9 to about 10.9, so no unit
    // starts beyond an end and jumps across in the first frame.
    director.nearEnd = -10.0f;
    director.farEnd = 12.0f;
    Wall(world, director);
    std::vector<Engine::Ref<Engine::Animator>> kings;
    Tower(world, Vector3(0.0f, 0.0f, -9.0f), kPlayerColor, 0.0f, kings);
    Tower(world, Vector3(0.0f, 0.0f, 11.0f), kBotColor, 180.0f, kings);
    const CharacterColors player{kPlayerColor, Color{0.16f, 0.26f, 0.55f, 1.0f}};
    const CharacterColors bot{kBotColor, Color{0.55f, 0.16f, 0.20f, 1.0f}};
    for (int i = 0; i < 300; ++i) {
        const bool ours = i % 2 == 0;
        GameObject& unit = MakeCharacter(world, nullptr, ours ? player : bot);
        // Spreads units evenly without a random source. 37 shares no factor with 100, nor 61 with
        // 150, so x goes through 100 values and z through 150, and the pair first repeats after
        // 300 units: no two start in the same place. Unit 1 gets x -1.17 and z about -0.87.
        const float x = -4.5f + 9.0f * float((i * 37) % 100) / 100.0f;
        const float z = -9.0f + 20.0f * float((i * 61) % 150) / 150.0f;
        unit.GetTransform().SetLocalPosition(Vector3(x, 0.0f, z));
        unit.GetTransform().SetLocalScale(Vector3(0.55f));
        unit.GetTransform().SetLocalRotation(Facing(ours ? 0.0f : 180.0f));
        auto animator = unit.GetComponent<Engine::Animator>();
        // Every third unit fights, which makes 100 fighters and 200 runners. Sides go by i % 2 and
        // roles by i % 3, so the two sides get equal numbers of each.
        if (i % 3 == 0) {
            director.fighters.push_back(animator);
        } else {
            animator->SetBool("Running", true);
            director.runners.push_back(animator);
        }
    }
    for (int i = 0; i < 20; ++i) {
        // 7 and 20 share no factor, so the 20 blocks get 20 different x values from -4 to 3.6;
        // heights cycle through 2 to 5 and z through -4 to 4.
        const float x = -4.0f + 8.0f * float((i * 7) % 20) / 20.0f;
        Block(world, Vector3(x, 2.0f + float(i % 4), -4.0f + float(i % 9)),
              Facing(float(i) * 23.0f), i % 2 == 0 ? kPlayerColor : kBotColor,
              {{0, 0}, {1, 0}, {2, 0}, {1, 1}});
    }
}

}  // namespace Vitrok::App
