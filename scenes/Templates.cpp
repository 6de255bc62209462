/*
 * Assembles the glass panel, the blocks and the unit as templates to be copied, and a tower
 * directly in the world. Each builder goes the same way: a root with its layer and components,
 * then the children, then the private fields, which are set by their names as strings, and last
 * the reference update over the finished hierarchy. A renamed field must therefore be renamed here
 * too. Models and coloured parts come from the shared part, palette and character builders, and
 * skins for units and kings from one common routine.
 */
#include "scenes/Templates.h"

#include <array>
#include <string>

#include "blocks/BlockChunk.h"
#include "blocks/BlockMovement.h"
#include "core/ColorChanger.h"
#include "core/INeedReference.h"
#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/math/Vector2Int.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "scenes/Layers.h"
#include "scenes/Models.h"
#include "scenes/Palette.h"
#include "scenes/WallLayout.h"
#include "units/Fight.h"
#include "units/King.h"
#include "units/KingBrainAI.h"
#include "units/King_Attack.h"
#include "units/King_TargetFind.h"
#include "units/ManikinBrainAI.h"
#include "units/ManikinMovement.h"
#include "units/ManikinStats.h"
#include "units/RunToTheTower.h"
#include "units/Skin.h"
#include "units/SkinChanger.h"
#include "units/TargetFinder.h"
#include "units/WakeUp.h"

namespace Scenes {

using Engine::MeshShape;
using Engine::SetField;
using Engine::SetRef;
using Engine::SetRefs;
using Engine::Vector3;

namespace {

constexpr float kPanelSize = 1.9f;
constexpr float kPanelThickness = 0.2f;
constexpr float kUnitHeight = 1.0f;

// The position is local to the parent; left out, the child sits at the parent's origin.
Engine::GameObject& Child(Engine::World& world, const std::string& name, Engine::Transform& parent,
                          const Vector3& position = Vector3(0.0f)) {
    Engine::GameObject& object = world.CreateObject(name, &parent);
    object.GetTransform().SetLocalPosition(position);
    return object;
}

void AddFrame(Engine::World& world, Engine::Transform& parent) {
    const auto wood = Toon("Frame", Engine::Color{0.96f, 0.96f, 1.0f, 1.0f});
    // Bars are centred on the panel's edge: each covers 0.91 to 0.99 from the middle, so its inner
    // side just overlaps the glass, which ends at 0.912. At 0.24 deep against the glass's 0.2, the
    // frame stands out 0.02 on both faces.
    const float half = kPanelSize * 0.5f;
    const float bar = 0.08f;
    MakePart(world, "Top", parent, MeshShape::Cube, Vector3(0, half, 0), Vector3(kPanelSize, bar, kPanelThickness * 1.2f), wood);
    MakePart(world, "Bottom", parent, MeshShape::Cube, Vector3(0, -half, 0), Vector3(kPanelSize, bar, kPanelThickness * 1.2f), wood);
    MakePart(world, "Left", parent, MeshShape::Cube, Vector3(-half, 0, 0), Vector3(bar, kPanelSize, kPanelThickness * 1.2f), wood);
    MakePart(world, "Right", parent, MeshShape::Cube, Vector3(half, 0, 0), Vector3(bar, kPanelSize, kPanelThickness * 1.2f), wood);
}

Engine::GameObject& BonusMark(Engine::World& world, Engine::Transform& parent, const std::string& name, int gems) {
    // Gems 0.08 deep at z -0.16 fill -0.20 to -0.12, which keeps them in front of the frame's face
    // at -0.12.
    Engine::GameObject& mark = Child(world, name, parent, Vector3(0, 0, -0.16f));
    const auto gold = Toon("Gold", Colors::kGold);
    const float spacing = 0.34f;
    for (int i = 0; i < gems; ++i) {
        // Centres the row whatever its count: two gems land at -0.17 and 0.17, three at -0.34, 0
        // and 0.34. Turned by 45 degrees, a gem is about 0.31 wide, so neighbours 0.34 apart do
        // not touch.
        const float x = (static_cast<float>(i) - static_cast<float>(gems - 1) * 0.5f) * spacing;
        Engine::GameObject& gem = MakePart(world, "Gem", mark.GetTransform(), MeshShape::Cube, Vector3(x, 0, 0),
                                           Vector3(0.22f, 0.22f, 0.08f), gold);
        gem.GetTransform().SetLocalEulerAngles(Vector3(0, 0, 45));
    }
    // Copies start with the mark hidden; the panel holds a reference to it and can show it.
    mark.SetActive(false);
    return mark;
}

}  // namespace

GlassPanel& BuildPanelTemplate(Engine::World& world) {
    Engine::GameObject& root = world.CreateTemplate("Glass Panel");
    root.SetLayer(kGlass);
    GlassPanel& panel = root.AddComponent<GlassPanel>();
    // The collider takes the full panel size, while the visible glass is a little smaller and
    // leaves its rim to the frame.
    root.AddComponent<Engine::BoxCollider>().SetSize(Vector3(kPanelSize, kPanelSize, kPanelThickness));

    MakePart(world, "Glass", root.GetTransform(), MeshShape::Cube, Vector3(0.0f),
             Vector3(kPanelSize * 0.96f, kPanelSize * 0.96f, kPanelThickness), Glass("Clear Glass", Colors::kGlass));
    // The frame hangs under an object of its own, so the panel can handle all four bars through
    // one transform.
    Engine::GameObject& dummy = Child(world, "Dummy", root.GetTransform());
    AddFrame(world, dummy.GetTransform());
    Engine::GameObject& doubled = BonusMark(world, root.GetTransform(), "Doubled", 2);
    Engine::GameObject& tripled = BonusMark(world, root.GetTransform(), "Tripled", 3);
    Engine::GameObject& burst = Child(world, "Shards", root.GetTransform());
    auto& particles = burst.AddComponent<Engine::ParticleSystem>();
    particles.startColor = Engine::Color{0.85f, 0.95f, 1.0f, 0.9f};
    particles.burstCount = 28;
    particles.speed = 5.0f;
    particles.size = 0.18f;

    SetRef(panel, "_dummy", dummy.GetTransform());
    SetRef(panel, "_doubledText", doubled);
    SetRef(panel, "_tripleText", tripled);
    SetRef(panel, "_particles", particles);
    // This second material is stored on the panel rather than put on a part. It is white with
    // alpha 0.65, more opaque than the clear glass at 0.28.
    SetField(panel, "_coloredGlass", Glass("Painted Glass", Engine::Color{1, 1, 1, 0.65f}));
    Brennock::RefSystem::UpdateReferences(root, false);
    return panel;
}

namespace {

// A chunk is a cube that fills its place in the block but for a seam. What touches a panel is
// a thin square in the chunk's middle plane: half as wide as the chunk, so that a chunk a little
// off its cell still meets that cell's panel alone, and thin, so that a chunk meets the glass
// only once its block has come all the way to its target, where the jump has no height left.
constexpr float kChunkLook = 0.94f;
constexpr float kChunkCatchWidth = 0.5f;
constexpr float kChunkCatchDepth = 0.05f;
// The block's own collider, round its aimed chunk: it shatters the block on the ground, a unit
// or a tower, and is small enough that chunks reaching for a bottom panel do not take the
// ground first.
constexpr float kBlockCore = 0.5f;

// `index` counts from zero, the name from one. Each cell of the shape becomes one chunk under a
// common holder, and the chunk and renderer lists grow in step, so both follow the order of the
// shape's cells.
Vitrok::Block& BuildBlock(Engine::World& world, int index, const BlockShape& shape) {
    Engine::GameObject& root = world.CreateTemplate("Block " + std::to_string(index + 1));
    root.SetLayer(kBlock);
    // The colour changer comes first: its first-frame colouring runs before the block's own,
    // which gives a phantom's chunks their transparency.
    auto& colorChanger = root.AddComponent<Vitrok::ColorChanger>();
    Vitrok::Block& block = root.AddComponent<Vitrok::Block>();
    SetField(root.AddComponent<Vitrok::BlockMovement>(), "_scaleMultiplier", kBlockGrowth);
    auto& body = root.AddComponent<Engine::Rigidbody>();
    // Kinematic, as are the chunks below: forces and gravity do not move them, code does.
    body.SetKinematic(true);
    root.AddComponent<Engine::BoxCollider>().SetSize(Vector3(kBlockCore * kChunkSpacing));

    Engine::GameObject& holder = Child(world, "Chunks", root.GetTransform());
    std::vector<Engine::Object*> chunks;
    std::vector<Engine::Object*> renderers;
    // One white material serves all chunks of the block; the colour changer gets their renderers
    // to colour.
    const auto material = Toon("Chunk", Engine::Color::White());
    for (std::size_t i = 0; i < shape.cells.size(); ++i) {
        const Engine::Vector2Int cell = shape.cells[i];
        // Cells are whole steps from the block's origin in its own plane: cell (1, -1) lies one
        // spacing to the right and one down, at z 0.
        const Vector3 at =
            Vector3(static_cast<float>(cell.x), static_cast<float>(cell.y), 0.0f) * kChunkSpacing;
        Engine::GameObject& chunk =
            MakePart(world, "Chunk " + std::to_string(i + 1), holder.GetTransform(),
                     MeshShape::Cube, at, Vector3(kChunkSpacing * kChunkLook), material);
        chunk.SetLayer(kChunk);
        auto& chunkBody = chunk.AddComponent<Engine::Rigidbody>();
        chunkBody.SetKinematic(true);
        chunkBody.SetMass(0.2f);
        // A trigger reports touches without pushing back. Dividing its size by the look cancels
        // the chunk's scale: 0.5 / 0.94 is about 0.532, and scaled by 0.94 of the spacing it comes
        // to exactly half a spacing.
        auto& collider = chunk.AddComponent<Engine::BoxCollider>();
        collider.SetTrigger(true);
        // In the chunk's own units, which its look scales.
        collider.SetSize(Vector3(kChunkCatchWidth, kChunkCatchWidth, kChunkCatchDepth) /
                         kChunkLook);
        chunks.push_back(&chunk.AddComponent<Vitrok::BlockChunk>());
        renderers.push_back(chunk.GetComponent<Engine::Renderer>().Get());
    }
    // The chunks are hidden together through their holder, so a fresh copy of the block shows none
    // until the holder is switched on.
    holder.SetActive(false);

    SetRefs(colorChanger, "_renderers", renderers);
    SetRef(block, "_chunkHolder", holder);
    SetRefs(block, "_chunks", chunks);
    Brennock::RefSystem::UpdateReferences(root, false);
    return block;
}

}  // namespace

// The list keeps the order of the shapes, so an index into one fits the other.
std::vector<Engine::Ref<Vitrok::Block>> BuildBlockTemplates(Engine::World& world) {
    std::vector<Engine::Ref<Vitrok::Block>> blocks;
    const std::vector<BlockShape>& shapes = BlockShapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        blocks.emplace_back(BuildBlock(world, static_cast<int>(i), shapes[i]));
    }
    return blocks;
}

namespace {

// Where a character keeps the skins it does not show.
enum class HiddenSkins {
    // Under `parent`, as the shown one is.
    BuiltIn,
    // Apart, each a stored template of its own, copied under `parent` the first time it is
    // worn: a unit is copied many times a level and wears one or two of its skins.
    StoredApart,
};

// One skin per type, each a model with its own animation controller when `animated`; the first
// is shown, under `parent`, the others hidden. Returns the skins in type order.
std::vector<Engine::Object*> BuildSkins(Engine::World& world, Engine::Transform& parent,
                                        float height, bool animated, HiddenSkins hidden) {
    std::vector<Engine::Object*> skins;
    // Types are made by casting the counter, which needs the skin types to run from zero without
    // gaps. The returned list can then be indexed by type.
    for (int type = 0; type < Vitrok::kSkinTypeCount; ++type) {
        const auto skinType = static_cast<Vitrok::SkinType>(type);
        const SkinStyle& style = StyleOf(skinType);
        // The first skin is never stored apart: it is the one shown, so it must be in place under
        // the parent.
        const bool apart = type != 0 && hidden == HiddenSkins::StoredApart;
        Engine::GameObject& holder = apart ? world.CreateTemplate("Skin " + style.name)
                                           : Child(world, "Skin " + style.name, parent);
        Vitrok::Skin& skin = holder.AddComponent<Vitrok::Skin>();
        if (animated) {
            // Each model gets its own animator here. A caller that passes false, as the tower
            // does, puts a single one higher up instead.
            holder.AddComponent<Engine::Animator>();
        }
        BuildCharacterModel(world, holder.GetTransform(), style, height);
        skin._type = skinType;
        skin._skinObject = holder;
        holder.SetActive(type == 0);
        if (apart) {
            // A skin stored apart is not under the caller's root, so the caller's own update of
            // that root would not reach it.
            Brennock::RefSystem::UpdateReferences(holder, false);
        }
        skins.push_back(&skin);
    }
    return skins;
}

// Each state of a brain is a component on a child object of its own, at the brain's origin.
Engine::GameObject& State(Engine::World& world, const std::string& name, Engine::Transform& brain) {
    return Child(world, name, brain);
}

}  // namespace

// The root carries body, health, movement and skins, and a brain below it holds the states. Waking
// up leads to the run, and the fight leads back to it. The run is given no transitions here: the
// target finder, which works beside the current state, holds the way into the fight.
Vitrok::Manikin& BuildUnitTemplate(Engine::World& world) {
    Engine::GameObject& root = world.CreateTemplate("Unit");
    root.SetLayer(kUnit);
    Vitrok::Manikin& unit = root.AddComponent<Vitrok::Manikin>();
    auto& stats = root.AddComponent<Vitrok::ManikinStats>();
    SetField(stats, "_health", 3);
    auto& movement = root.AddComponent<Vitrok::ManikinMovement>();
    SetField(movement, "_moveSpeed", 2.2f);
    SetField(movement, "_stopDistance", 0.2f);
    auto& body = root.AddComponent<Engine::Rigidbody>();
    body.SetKinematic(true);
    body.SetFreezeRotation(true);
    // A sphere rather than a capsule: crowds of units touch each other and their reaches in
    // great numbers, and spheres meet each other at a fraction of the cost.
    auto& shape = root.AddComponent<Engine::SphereCollider>();
    // With its centre at 0.4 the sphere spans 0.04 to 0.76 in height: it clears the ground under
    // the feet and stays below the top of the unit, which is 1 tall.
    shape.SetRadius(0.36f);
    shape.SetCenter(Vector3(0, 0.4f, 0));
    auto& changer = root.AddComponent<Vitrok::SkinChanger>();

    Engine::GameObject& brainObject = Child(world, "Brain", root.GetTransform());
    auto& brain = brainObject.AddComponent<Vitrok::ManikinBrainAI>();
    auto& wakeUp = State(world, "WakeUp", brainObject.GetTransform()).AddComponent<Vitrok::WakeUp>();
    auto& run = State(world, "RunToTheTower", brainObject.GetTransform()).AddComponent<Vitrok::RunToTheTower>();
    Engine::GameObject& reach = State(world, "TargetFinder", brainObject.GetTransform());
    // A layer apart from the unit's own, so that the reach can be told from the body in
    // collisions.
    reach.SetLayer(kSensor);
    auto& finder = reach.AddComponent<Vitrok::TargetFinder>();
    auto& sensor = reach.AddComponent<Engine::SphereCollider>();
    // Set 0.3 along z, the sensor reaches 1.2 from the unit's axis on one side and 0.6 on the
    // other, well past the body's 0.36.
    sensor.SetRadius(0.9f);
    sensor.SetCenter(Vector3(0, 0.5f, 0.3f));
    sensor.SetTrigger(true);
    auto& fight = State(world, "Fight", brainObject.GetTransform()).AddComponent<Vitrok::Fight>();

    SetField(brain, "_enableOnStart", true);
    SetField(brain, "_monoStateMachine", true);
    SetRefs(brain, "_states", {&wakeUp, &run, &finder, &fight});
    SetRef(brain, "_movement", movement);
    SetRef(brain, "_manikin", unit);
    finder.IsIndependent = true;
    SetRefs(wakeUp, "_transitions", {&run});
    // The order counts: the null leaves slot 0 empty and puts the fight at slot 1.
    SetRefs(finder, "_transitions", {nullptr, &fight});
    SetRefs(fight, "_transitions", {&run});
    SetRef(fight, "_targetFinder", finder);

    Engine::GameObject& skins = Child(world, "Skins", root.GetTransform());
    const auto list =
        BuildSkins(world, skins.GetTransform(), kUnitHeight, true, HiddenSkins::StoredApart);
    SetRefs(changer, "_skins", list);
    // The parent under which a skin stored apart is copied once it is worn.
    SetRef(changer, "_wardrobe", skins.GetTransform());
    // The front of the list is type 0, the only skin that was left active, so what the changer
    // holds as current agrees with what is seen.
    SetRef(changer, "_current", list.front());
    Brennock::RefSystem::UpdateReferences(root, false);
    return unit;
}

// Makes a live object, not a template, with the king and its brain as children. The side decides
// names, banner, facing and the owner given to tower, king, skins and flag. `bar` is an image made
// elsewhere that the tower only refers to.
Vitrok::MainTower& BuildTower(Engine::World& world, E_Owner owner, const Vector3& position, Engine::Image& bar,
                              Engine::Component* kingUpgrade) {
    // Any owner but the player gets the bot's look and facing.
    const bool isPlayer = owner == E_Owner::player;
    Engine::GameObject& root = world.CreateObject(isPlayer ? "Player Tower" : "Bot Tower");
    root.GetTransform().SetPosition(position);
    root.SetLayer(kTower);
    Vitrok::MainTower& tower = root.AddComponent<Vitrok::MainTower>();
    tower.Owner = owner;
    root.AddComponent<Engine::BoxCollider>().SetSize(Vector3(2.4f, 3.0f, 2.4f));
    // A box is centred on its object by default; raised by half its height, it stands from 0 to 3
    // and matches the keep drawn below.
    root.GetComponent<Engine::BoxCollider>()->SetCenter(Vector3(0, 1.5f, 0));
    SetRef(tower, "_hpBar", bar);

    const auto stone = Toon("Tower Stone", Colors::kStone);
    const auto banner = Toon(isPlayer ? "Player Banner" : "Bot Banner", isPlayer ? Colors::kPlayer : Colors::kBot);
    MakePart(world, "Keep", root.GetTransform(), MeshShape::Cube, Vector3(0, 1.5f, 0), Vector3(2.4f, 3.0f, 2.4f), stone);
    // Steps of 2 from -1 visit only -1 and 1, so the two loops give the four corners. A merlon
    // reaches 0.9 + 0.25 = 1.15, just inside the keep's wall at 1.2, and its centre at 3.25 rests
    // it on the roof at 3.
    for (int x = -1; x <= 1; x += 2) {
        for (int z = -1; z <= 1; z += 2) {
            MakePart(world, "Merlon", root.GetTransform(), MeshShape::Cube, Vector3(x * 0.9f, 3.25f, z * 0.9f),
                     Vector3(0.5f, 0.5f, 0.5f), stone);
        }
    }
    // The banner is 0.05 thick, so at 1.22 it spans 1.195 to 1.245: slightly sunk into the wall,
    // with its face outside. It hangs on the +z side for the player and the -z side for the bot,
    // and the king below is turned to match.
    Engine::GameObject& flag = MakePart(world, "Banner", root.GetTransform(), MeshShape::Cube,
                                        Vector3(0, 2.2f, isPlayer ? 1.22f : -1.22f), Vector3(1.2f, 1.0f, 0.05f), banner);
    // The banner flies the side's colour, the one the roulette chose among them.
    auto& flagColor = flag.AddComponent<Vitrok::ColorChanger>();
    SetField(flagColor, "_owner", owner);
    SetRefs(flagColor, "_renderers", {flag.GetComponent<Engine::Renderer>().Get()});

    Engine::GameObject& kingObject = Child(world, "King", root.GetTransform(), Vector3(0, 3.0f, 0));
    kingObject.GetTransform().SetLocalEulerAngles(Vector3(0, isPlayer ? 0.0f : 180.0f, 0));
    Vitrok::King& king = kingObject.AddComponent<Vitrok::King>();
    king.Owner = owner;
    // The animator sits on the king itself and serves whichever skin is shown, so the skins are
    // built without their own.
    kingObject.AddComponent<Engine::Animator>();
    SetField(king, "_victoryTrigger", std::string(kVictoryTrigger));
    SetField(king, "_defeatTrigger", std::string(kDefeatTrigger));
    SetField(king, "_idleTrigger", std::string(kIdleTrigger));
    auto& changer = kingObject.AddComponent<Vitrok::SkinChanger>();
    SetField(changer, "_owner", owner);

    Engine::GameObject& brainObject = Child(world, "Brain", kingObject.GetTransform());
    auto& brain = brainObject.AddComponent<Vitrok::KingBrainAI>();
    auto& attack = Child(world, "Attack", brainObject.GetTransform()).AddComponent<Vitrok::King_Attack>();
    // The king stands 3 above the base, and this brings the sensor back down to it. A sphere of
    // radius 4 then covers its full 4 at ground level; centred at the king's feet it would cover
    // only about 2.65 there.
    Engine::GameObject& reach = Child(world, "TargetFind", brainObject.GetTransform(), Vector3(0, -3.0f, 0));
    reach.SetLayer(kSensor);
    auto& finder = reach.AddComponent<Vitrok::King_TargetFind>();
    auto& sensor = reach.AddComponent<Engine::SphereCollider>();
    sensor.SetRadius(4.0f);
    sensor.SetTrigger(true);
    // The finder works beside the attack rather than taking turns with it, and the attack holds a
    // reference to it for its targets.
    finder.IsIndependent = true;
    SetField(brain, "_enableOnStart", true);
    SetField(brain, "_monoStateMachine", true);
    SetRefs(brain, "_states", {&attack, &finder});
    SetRef(brain, "_king", king);
    SetRef(attack, "_targetFinder", finder);
    SetRef(attack, "_upgrade", kingUpgrade);

    Engine::GameObject& skins = Child(world, "Skins", kingObject.GetTransform());
    // Every skin is built in place, since a tower is not copied like a unit and gains nothing from
    // storing them apart.
    const auto list = BuildSkins(world, skins.GetTransform(), 1.6f, false, HiddenSkins::BuiltIn);
    SetRefs(changer, "_skins", list);
    SetRef(changer, "_current", list.front());
    Brennock::RefSystem::UpdateReferences(root, false);
    return tower;
}

}  // namespace Scenes
