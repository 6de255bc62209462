/*
 * Assembles a small playable scene from the game's templates and drives it frame by frame for
 * tests. The constructor prepares the templates, loads a scene that uses them, resolves references
 * and steps two frames, so a test starts with the wall already built. Paint, LiveUnits and Run
 * then work on that same world, which the caller owns and must keep alive.
 */
#include "tests/support/Battlefield.h"

#include <cmath>

#include "blocks/BlockChunk.h"
#include "core/INeedReference.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "scenes/Layers.h"
#include "scenes/Templates.h"

namespace Testing {

Battlefield::Battlefield(Engine::World& world, const BattlefieldOptions& options) : world(world) {
    world.GetLog().SetSink({});
    Scenes::ConfigureLayers(world.GetPhysics());
    panelTemplate = Scenes::BuildPanelTemplate(world);
    // The chances go onto the template before the scene loads, so they are in place when the wall
    // first runs.
    Engine::SetField(*panelTemplate, "_doubleChanse", options.doubleChance);
    Engine::SetField(*panelTemplate, "_tripleChanse", options.tripleChance);
    unitTemplate = Scenes::BuildUnitTemplate(world);
    blocks = Scenes::BuildBlockTemplates(world);

    world.LoadScene([&](Engine::World& built) {
        Engine::GameObject& services = built.CreateObject("Services");
        auto& pool = services.AddComponent<OwnerPool>();
        Engine::SetField(pool, "Owners", std::vector<Owner>{{E_Owner::player, kPlayerColor}, {E_Owner::bot, kBotColor}});
        settings = &services.AddComponent<Vitrok::Settings>();
        settings->Vibration = options.vibration;
        stats = &services.AddComponent<Vitrok::PlayerStats>();
        coins = &services.AddComponent<Vitrok::CoinManager>();

        Engine::GameObject& ground = built.CreateObject("Ground");
        ground.SetLayer(Scenes::kGround);
        // With a height of 1 and its centre at -0.5, the box has its top face at y = 0.
        ground.GetTransform().SetPosition(Engine::Vector3(0, -0.5f, 0));
        ground.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vector3(60, 1, 60));

        Engine::GameObject& wallObject = built.CreateObject("Wall");
        Engine::GameObject& origin = built.CreateObject("Panels", &wallObject.GetTransform());
        origin.GetTransform().SetPosition(options.wallOrigin);
        wall = &wallObject.AddComponent<Vitrok::GlassPlacer>();
        Engine::SetRef(*wall, "_manikinTemplate", unitTemplate.Get());
        Engine::SetRef(*wall, "_panelTemplate", panelTemplate.Get());
        Engine::SetRef(*wall, "_parent", origin.GetTransform());
        Engine::SetField(*wall, "_boardSize", options.board);

        // Without towers, both tower pointers stay null and no Towers component is added, so tests
        // with this option off must not use them.
        if (options.towers) {
            Engine::GameObject& bars = built.CreateObject("Bars");
            auto& playerBar = built.CreateObject("Player Bar", &bars.GetTransform()).AddComponent<Engine::Image>();
            auto& botBar = built.CreateObject("Bot Bar", &bars.GetTransform()).AddComponent<Engine::Image>();
            playerTower = &Scenes::BuildTower(built, E_Owner::player, Engine::Vector3(0, 0, -12), playerBar, nullptr);
            botTower = &Scenes::BuildTower(built, E_Owner::bot, Engine::Vector3(0, 0, 12), botBar, nullptr);
            Engine::SetField(*playerTower, "_health", options.towerHealth);
            Engine::SetField(*botTower, "_health", options.towerHealth);
            auto& towers = services.AddComponent<Vitrok::Towers>();
            Engine::SetRefs(towers, "_towers", {playerTower, botTower});
        }
        // Runs last in the callback, once the objects and components above exist to be found.
        Brennock::RefSystem::UpdateSceneReferences(built);
    });
    // The wall builds its grid in its first frame, the panels start in the next.
    world.Step(0.02f);
    world.Step(0.02f);
}

void Battlefield::Paint(int x, int y, E_Owner side) const {
    GlassPanel& panel = Panel(x, y);
    // The event is raised only when SetOwner returns true, so a refused change notifies no
    // listener.
    if (panel.SetOwner(side)) {
        Vitrok::BlockChunk::OnPainPanel.Raise(panel);
    }
}

std::vector<Engine::Ref<Vitrok::Manikin>> Battlefield::LiveUnits() const {
    std::vector<Engine::Ref<Vitrok::Manikin>> alive;
    for (const auto& unit : world.FindObjectsOfType<Vitrok::Manikin>()) {
        // A search can still return units whose destruction has begun, so these are filtered out.
        if (!unit->GetGameObject().IsBeingDestroyed()) {
            alive.push_back(unit);
        }
    }
    return alive;
}

void Battlefield::Run(double seconds, float dt) const {
    // Rounding guards against float error: 0.3 / 0.1f is slightly below 3, which truncation would
    // turn into 2 frames. A time under half a frame runs none, and dt must not be zero.
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i) {
        world.Step(dt);
    }
}

}  // namespace Testing
