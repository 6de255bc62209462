/*
 * Fills the game scene with a fixed crowd and then keeps it moving. The builder lays down the
 * normal game scene, makes one template per skin, and copies those templates into units spread
 * over the field by modular arithmetic, so each run gets the same starting layout. Every unit's
 * animator goes to the director either as a runner or as a fighter. From then on the director's
 * per-frame update shifts the runners while its repeating beat triggers the fighters. The airborne
 * blocks are placed last and are not handed to the director.
 */
#include "bench/app/CrowdScene.h"

#include <array>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "meta/SkinType.h"
#include "scenes/GameScene.h"
#include "scenes/Models.h"
#include "scenes/Palette.h"

namespace Bench {

namespace {

using Engine::GameObject;
using Engine::Vector3;

// The spread in BuildCrowdScene repeats after 300 units: unit 300 would stand exactly where unit 0
// does.
constexpr int kUnits = 300;
constexpr int kBlocks = 20;
constexpr float kUnitHeight = 1.0f;
constexpr float kChunk = 0.5f;

Engine::Quaternion Facing(float degrees) {
    return glm::angleAxis(glm::radians(degrees), Engine::kUp);
}

// One stored model per skin, as the unit template holds them: an animation controller over the
// skin's model. Copies share its materials, as the game's units do.
std::array<GameObject*, Vitrok::kSkinTypeCount> BuildSkinModels(Engine::World& world) {
    std::array<GameObject*, Vitrok::kSkinTypeCount> models{};
    for (int type = 0; type < Vitrok::kSkinTypeCount; ++type) {
        const Scenes::SkinStyle& style = Scenes::StyleOf(static_cast<Vitrok::SkinType>(type));
        GameObject& holder = world.CreateTemplate("Skin " + style.name);
        holder.AddComponent<Engine::Animator>();
        Scenes::BuildCharacterModel(world, holder.GetTransform(), style, kUnitHeight);
        models[static_cast<std::size_t>(type)] = &holder;
    }
    return models;
}

// A unit in its side's colour, as a unit that takes a side paints its body.
Engine::Ref<Engine::Animator> PlaceUnit(Engine::World& world, const GameObject& model, bool player,
                                        const Vector3& position) {
    GameObject& unit = world.Instantiate(model, position, Facing(player ? 0.0f : 180.0f));
    // The colour goes on the renderer's own materials, because painting the shared ones would
    // recolour other units of the skin.
    const Engine::Ref<Engine::Renderer> body = unit.GetComponentInChildren<Engine::Renderer>(true);
    for (Engine::Material* material : body->OwnMaterials()) {
        material->SetColor("_BaseColor", player ? Scenes::Colors::kPlayer : Scenes::Colors::kBot);
    }
    return unit.GetComponent<Engine::Animator>();
}

// A tee of four chunks, as thrown, in the thrower's colour.
void PlaceBlock(Engine::World& world, const Vector3& position, float facing,
                const std::shared_ptr<Engine::Material>& material) {
    GameObject& block = world.CreateObject("Block");
    block.GetTransform().SetPosition(position);
    block.GetTransform().SetRotation(Facing(facing));
    for (const auto& [x, y] :
         {std::pair{-1, 0}, std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        // Chunks sit 0.5 apart but are 0.47 wide, which leaves a gap of 0.03 between neighbours.
        Scenes::MakePart(world, "Chunk", block.GetTransform(), Engine::MeshShape::Cube,
                         Vector3(float(x), float(y), 0.0f) * kChunk, Vector3(kChunk * 0.94f),
                         material);
    }
}

}  // namespace

void CrowdDirector::Start() {
    InvokeRepeating("Beat", 0.4f, 0.9f, &CrowdDirector::Beat);
}

void CrowdDirector::Update() {
    const float step = runSpeed * GetWorld().GetTime().DeltaTime();
    for (const Engine::Ref<Engine::Animator>& runner : runners) {
        Engine::Transform& transform = runner->GetTransform();
        Vector3 position = transform.LocalPosition() + transform.Forward() * step;
        // Both ends are tested because the two sides run in opposite directions. Any overshoot is
        // dropped, and the runner restarts exactly at the other end.
        if (position.z > farEnd) {
            position.z = nearEnd;
        } else if (position.z < nearEnd) {
            position.z = farEnd;
        }
        transform.SetLocalPosition(position);
    }
}

void CrowdDirector::Beat() {
    ++_beat;
    for (std::size_t i = 0; i < fighters.size(); ++i) {
        // Odd and even fighters take alternate beats. On a fighter's successive turns _beat / 2
        // grows by one, so every third turn is a jump: on beat 2, fighter 0 attacks (1 % 3) and
        // fighter 2 jumps (3 % 3).
        if ((static_cast<std::size_t>(_beat) + i) % 2 == 0) {
            fighters[i]->SetTrigger((_beat / 2 + static_cast<int>(i)) % 3 == 0 ? "Jump" : "Attack");
        }
    }
}

void BuildCrowdScene(Engine::World& world) {
    Scenes::BuildGameScene(world, {});
    auto& director = world.CreateObject("Crowd").AddComponent<CrowdDirector>();
    const auto models = BuildSkinModels(world);
    for (int i = 0; i < kUnits; ++i) {
        const bool player = i % 2 == 0;
        // 37 shares no factor with 100, nor 61 with 150, so no two units start on the same spot.
        // Unit 1 gets x = -7 + 14 * 0.37 = -1.82 and z = -11 + 22 * 61 / 150, about -2.05.
        const Vector3 position(-7.0f + 14.0f * float((i * 37) % 100) / 100.0f, 0.0f,
                               -11.0f + 22.0f * float((i * 61) % 150) / 150.0f);
        const Engine::Ref<Engine::Animator> animator = PlaceUnit(
            world, *models[static_cast<std::size_t>(i) % models.size()], player, position);
        // Sides alternate by twos and roles go by threes, so both sides have runners and fighters:
        // 200 run and 100 fight.
        if (i % 3 == 0) {
            director.fighters.push_back(animator);
        } else {
            animator->SetBool("Running", true);
            director.runners.push_back(animator);
        }
    }
    // One material per side serves all of that side's blocks.
    const auto player = Scenes::Toon("Player Chunk", Scenes::Colors::kPlayer);
    const auto bot = Scenes::Toon("Bot Chunk", Scenes::Colors::kBot);
    for (int i = 0; i < kBlocks; ++i) {
        // Block 3 hangs at x = -4.5, y = 5.5, z = -1.5; no two blocks share an x.
        const Vector3 position(-5.0f + 10.0f * float((i * 7) % 20) / 20.0f, 2.5f + float(i % 4),
                               -6.0f + 1.5f * float(i % 9));
        PlaceBlock(world, position, float(i) * 23.0f, i % 2 == 0 ? player : bot);
    }
}

}  // namespace Bench
