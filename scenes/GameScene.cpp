/*
 * Builds the battle in code: templates, services, camera, land, wall, towers, throwers and menus,
 * plus the helpers that press buttons, shop and check when the game plays itself. BuildGameScene
 * runs the steps in an order that matters, since later ones take what earlier ones return: the
 * throwers need the wall and the player's record, and the reference pass runs once the battle and
 * its screens stand. Many links are set by SetField and SetRef under a field's name given as a
 * string, which the compiler cannot check, so renaming such a field means changing it here too.
 */
#include "scenes/GameScene.h"

#include <array>
#include <string>
#include <vector>

#include "blocks/Aiming.h"
#include "blocks/EnemyAI.h"
#include "core/INeedReference.h"
#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "fx/DepthTexture.h"
#include "fx/WaterTexture.h"
#include "level/CameraMovement.h"
#include "level/LevelEndSave.h"
#include "level/LevelManager.h"
#include "meta/CoinManager.h"
#include "meta/KingUpgrade.h"
#include "meta/OfflineIncome.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"
#include "meta/Shop.h"
#include "scenes/Autoplayer.h"
#include "scenes/BotPace.h"
#include "scenes/CameraFit.h"
#include "scenes/CareerCheck.h"
#include "scenes/CareerPlayer.h"
#include "scenes/FlightsEndWithTheLevel.h"
#include "scenes/GameScreens.h"
#include "scenes/Layers.h"
#include "scenes/LevelReporter.h"
#include "scenes/Models.h"
#include "scenes/Palette.h"
#include "scenes/Templates.h"
#include "scenes/Throwing.h"
#include "scenes/TutorialRecord.h"
#include "scenes/UiKit.h"
#include "scenes/WallLayout.h"
#include "sound/SoundListeners.h"
#include "units/King.h"
#include "units/Towers.h"
#include "wall/GlassPlacer.h"

namespace Scenes {

using Engine::Color;
using Engine::MeshShape;
using Engine::SetField;
using Engine::SetRef;
using Engine::SetRefs;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// The battlefield's layout, in world units. The wall stands across the middle at z = 0; the
// player's side is at -z, nearest the camera.
constexpr float kPanelScale = 0.8f;  // of the panel template's 1.9
constexpr float kUnitScale = 1.3f;
// How far a panel's collider reaches past its cell on each side. Two neighbours each add 0.04, so
// their colliders share a strip 0.08 wide.
constexpr float kPanelCatchOverlap = 0.04f;
// From the wall to either tower along z. It must stay below kFieldHalfLength, or the towers would
// stand off the ground; now 4 units of ground lie behind each tower's centre.
constexpr float kTowerDistance = 13.0f;
// Half extents, so the ground measures 18 by 34. The trees and rocks are placed by fixed
// coordinates reaching 8.2 across and 15.8 along, and have to be moved if the field shrinks.
constexpr float kFieldHalfWidth = 9.0f;
constexpr float kFieldHalfLength = 17.0f;

// The objects that others are copied from. The wall is handed the panel and the unit to make its
// own copies, while BuildThrowers instantiates the two throwers.
struct Stored {
    Engine::Ref<GlassPanel> panel;
    Engine::Ref<Vitrok::Manikin> unit;
    std::vector<Engine::Ref<Vitrok::Block>> blocks;
    Engine::Ref<Engine::GameObject> playerThrower;
    Engine::Ref<Engine::GameObject> botThrower;
};

// Borrowed pointers to components the world created, passed between the building steps. They own
// nothing and are null until BuildServices fills them.
struct Services {
    Engine::GameObject* root = nullptr;
    OwnerPool* colors = nullptr;
    Vitrok::PlayerStats* stats = nullptr;
    Vitrok::CoinManager* coins = nullptr;
    Vitrok::KingUpgrade* kingUpgrade = nullptr;
    Vitrok::Towers* towers = nullptr;
    Vitrok::LevelManager* levels = nullptr;
};

// Scales are set on the templates rather than on copies. The blocks come before the throwers, as
// both thrower templates are built from them.
Stored BuildStoredTemplates(Engine::World& world) {
    Stored stored;
    stored.panel = BuildPanelTemplate(world);
    stored.panel->GetTransform().SetLocalScale(Vector3(kPanelScale));
    // The glass is a little smaller than its cell, with a seam between frames; what the aim's
    // casts and the chunks meet fills the cell and overlaps its neighbours' by the physics'
    // rounding of box edges, so that no arc slips between two panels.
    auto& catcher = *stored.panel->GetComponent<Engine::BoxCollider>();
    // A collider's size is local, so the world size is divided by the panel's scale. A spacing of
    // 1.6, for example, would give 1.68 / 0.8 = 2.1 here and 1.68 again in the world.
    const float catchSize = (kCellSpacing + 2.0f * kPanelCatchOverlap) / kPanelScale;
    // Width and height change; the depth stays as the template made it.
    catcher.SetSize(Vector3(catchSize, catchSize, catcher.Size().z));
    stored.unit = BuildUnitTemplate(world);
    stored.unit->GetTransform().SetLocalScale(Vector3(kUnitScale));
    stored.blocks = BuildBlockTemplates(world);
    stored.playerThrower = BuildPlayerThrowerTemplate(world, stored.blocks);
    stored.botThrower = BuildBotThrowerTemplate(world, stored.blocks);
    return stored;
}

Services BuildServices(Engine::World& world) {
    Services services;
    services.root = &world.CreateObject("Game");
    Engine::GameObject& root = *services.root;
    services.colors = &root.AddComponent<OwnerPool>();
    // Neutral has a colour as well, because units can be spawned for neither side.
    SetField(*services.colors, "Owners",
             std::vector<Owner>{{E_Owner::player, Colors::kPlayer}, {E_Owner::bot, Colors::kBot},
                                {E_Owner::neutral, Colors::kNeutral}});
    // The record and the settings each on an object of their own: the store writes a whole
    // object into each save file.
    auto& settings = world.CreateObject("Settings", &root.GetTransform()).AddComponent<Vitrok::Settings>();
    // Set before the SaveSystem is added below, so these are starting values and cannot overwrite
    // loaded ones.
    settings.Vibration = true;
    settings.Music = true;
    services.stats = &world.CreateObject("Player Record", &root.GetTransform()).AddComponent<Vitrok::PlayerStats>();
    // Stored with the record: what the player has learned.
    services.stats->GetGameObject().AddComponent<TutorialRecord>();
    services.coins = &root.AddComponent<Vitrok::CoinManager>();
    // AddCareer finds the Shop and the OfflineIncome by asking the root object for them, so both
    // have to stay on it.
    root.AddComponent<Vitrok::Shop>();
    services.kingUpgrade = &root.AddComponent<Vitrok::KingUpgrade>();
    services.towers = &root.AddComponent<Vitrok::Towers>();
    services.levels = &root.AddComponent<Vitrok::LevelManager>();
    SetField(root.AddComponent<Vitrok::OfflineIncome>(), "_coinsPerMinute", 1);
    root.AddComponent<Vitrok::SaveSystem>();
    root.AddComponent<Vitrok::LevelEndSave>();
    return services;
}

Engine::Camera& BuildCameraAndLight(Engine::World& world) {
    Engine::GameObject& eye = world.CreateObject("Main Camera");
    eye.GetTransform().SetPosition(Vector3(0.0f, 30.0f, -22.5f));
    // From 30 up and 24.3 back of the aimed point, the view tilts down by about 51 degrees. The
    // point lies a little beyond the wall, on the bot's side.
    eye.GetTransform().LookAt(Vector3(0.0f, 0.0f, 1.8f));
    auto& camera = eye.AddComponent<Engine::Camera>();
    camera.fieldOfView = 50.0f;
    // Takes the angle from the camera, so the two agree and it is changed in one place.
    eye.AddComponent<CameraFit>().fieldOfView = camera.fieldOfView;
    camera.nearClip = 0.5f;
    camera.farClip = 200.0f;
    camera.background = Color{0.55f, 0.80f, 0.98f, 1.0f};
    eye.AddComponent<DepthTexture>();
    eye.AddComponent<CameraMovement>();

    Engine::GameObject& sun = world.CreateObject("Sun");
    sun.GetTransform().SetLocalEulerAngles(Vector3(52.0f, -35.0f, 0.0f));
    auto& light = sun.AddComponent<Engine::Light>();
    light.color = Color{1.0f, 0.97f, 0.9f, 1.0f};
    light.intensity = 1.0f;
    return camera;
}

void Tree(Engine::World& world, Engine::Transform& parent, const Vector3& at, float size) {
    Engine::GameObject& tree = world.CreateObject("Tree", &parent);
    tree.GetTransform().SetPosition(at);
    // The turn comes from the position, so trees differ from one another yet look the same in
    // every run. The one at x -7.8, z -15.5 gets -288.6 - 170.5 = -459.1 degrees, which is the
    // same as -99.1.
    tree.GetTransform().SetLocalEulerAngles(Vector3(0.0f, at.x * 37.0f + at.z * 11.0f, 0.0f));
    // Offsets are from the tree's foot. At size 1 the trunk spans 0 to 1.2, the crown 1.05 to 2.15
    // and the top 2.05 to 2.65, so each part overlaps the one below and no gap shows.
    MakePart(world, "Trunk", tree.GetTransform(), MeshShape::Cube, Vector3(0, 0.6f * size, 0), Vector3(0.35f, 1.2f, 0.35f) * size,
             Toon("Bark", Color{0.50f, 0.34f, 0.22f, 1}));
    const auto leaves = Toon("Leaves", Color{0.25f, 0.62f, 0.30f, 1});
    MakePart(world, "Crown", tree.GetTransform(), MeshShape::Cube, Vector3(0, 1.6f * size, 0), Vector3(1.3f, 1.1f, 1.3f) * size, leaves);
    MakePart(world, "Top", tree.GetTransform(), MeshShape::Cube, Vector3(0, 2.35f * size, 0), Vector3(0.8f, 0.6f, 0.8f) * size, leaves);
}

void Rock(Engine::World& world, Engine::Transform& parent, const Vector3& at, float size) {
    // A rock of size 1 is 0.55 high and centred at 0.25, so its underside starts 0.025 inside the
    // ground, which hides part of the gap its tilt opens.
    Engine::GameObject& rock = MakePart(world, "Rock", parent, MeshShape::Cube, at + Vector3(0, 0.25f * size, 0),
                                        Vector3(0.9f, 0.55f, 0.75f) * size, Toon("Rock", Color{0.62f, 0.64f, 0.68f, 1}));
    rock.GetTransform().SetLocalEulerAngles(Vector3(8.0f, at.x * 53.0f, -6.0f));
}

void BuildLand(Engine::World& world) {
    Engine::GameObject& land = world.CreateObject("Land");
    // The battlefield: one ground for both sides, with a path down the middle.
    Engine::GameObject& ground = MakePart(world, "Ground", land.GetTransform(), MeshShape::Cube, Vector3(0, -0.5f, 0),
                                          Vector3(kFieldHalfWidth * 2, 1.0f, kFieldHalfLength * 2), Toon("Grass", Colors::kGrass));
    ground.SetLayer(kGround);
    // The ground gets its collider and layer here; the path and the side halves are thin dressing
    // on top and are given neither.
    ground.AddComponent<Engine::BoxCollider>();
    // The flat layers differ slightly in height so that their faces do not flicker against each
    // other: the ground ends at 0, the side halves at 0.008 and the path at 0.01.
    MakePart(world, "Path", land.GetTransform(), MeshShape::Cube, Vector3(0, 0.005f, 0),
             Vector3(3.2f, 0.01f, kFieldHalfLength * 2 - 2.0f), Toon("Path", Color{0.86f, 0.78f, 0.58f, 1}));
    for (float side : {-1.0f, 1.0f}) {
        // Each half is centred 8.5 from the wall and 16 long, so it runs from 0.5 to 16.5. The
        // plain ground stays visible as a strip 1 wide under the wall and as a narrow rim outside.
        MakePart(world, "Side Half", land.GetTransform(), MeshShape::Cube, Vector3(0, 0.004f, side * kFieldHalfLength * 0.5f),
                 Vector3(kFieldHalfWidth * 2 - 0.6f, 0.008f, kFieldHalfLength - 1.0f),
                 Toon("Side Grass", side < 0 ? Color{0.47f, 0.80f, 0.42f, 1} : Color{0.52f, 0.78f, 0.36f, 1}));
    }

    // Water all round, its foam drifting.
    Engine::GameObject& water = MakePart(world, "Water", land.GetTransform(), MeshShape::Plane, Vector3(0, -0.35f, 0),
                                         Vector3(12.0f, 1.0f, 12.0f), nullptr);
    // The water gets a material of its own instead of a Toon one, for its shading and its repeated
    // texture; MakePart was therefore given none.
    auto material = std::make_shared<Engine::Material>("Water", Engine::Shading::Water);
    material->SetColor("_BaseColor", Colors::kWater);
    material->SetMainTextureScale(Vector2(14.0f));
    water.GetComponent<Engine::Renderer>()->SetSharedMaterials({material});
    SetField(water.AddComponent<Vitrok::WaterTexture>(), "_foamSpeed", Vector2(0.02f, 0.035f));

    // A little life at the edges, away from where units walk.
    const std::array<Vector3, 10> trees = {{{-7.8f, 0, -15.5f}, {7.6f, 0, -14.2f}, {-8.0f, 0, -6.0f}, {8.1f, 0, -3.5f},
                                            {-8.2f, 0, 5.0f}, {7.9f, 0, 7.5f}, {-7.5f, 0, 15.0f}, {7.7f, 0, 15.8f},
                                            {-6.8f, 0, 11.0f}, {6.9f, 0, -10.5f}}};
    for (std::size_t i = 0; i < trees.size(); ++i) {
        // Sizes go round through 0.9, 0.98, 1.06 and 1.14, so neighbours in the list are never
        // equal.
        Tree(world, land.GetTransform(), trees[i], 0.9f + 0.08f * static_cast<float>(i % 4));
    }
    for (const Vector3& at : {Vector3(-6.5f, 0, -12.0f), Vector3(6.2f, 0, -7.5f), Vector3(-6.9f, 0, 2.0f),
                              Vector3(6.4f, 0, 3.2f), Vector3(-6.0f, 0, 13.5f), Vector3(6.6f, 0, 12.0f)}) {
        Rock(world, land.GetTransform(), at, 1.0f);
    }
}

// Sets up the placer and the frame around the glass. The panels themselves are not made here: the
// placer receives their template, the parent to put them under and the shape of the board.
Vitrok::GlassPlacer& BuildWall(Engine::World& world, const Stored& stored) {
    Engine::GameObject& wallObject = world.CreateObject("Wall");
    Engine::GameObject& origin = world.CreateObject("Panels", &wallObject.GetTransform());
    origin.GetTransform().SetPosition(kWallOrigin);
    auto& wall = wallObject.AddComponent<Vitrok::GlassPlacer>();
    SetRef(wall, "_manikinTemplate", stored.unit.Get());
    SetRef(wall, "_panelTemplate", stored.panel.Get());
    SetRef(wall, "_parent", origin.GetTransform());
    SetField(wall, "_boardSize", kBoard);
    // The same spacing sizes the panels' colliders in BuildStoredTemplates and the frame below. A
    // different value here would open gaps between the colliders or make them overlap more than
    // intended.
    SetField(wall, "_offsetX", kCellSpacing);
    SetField(wall, "_offsetY", kCellSpacing);

    // Posts at both ends and a beam on top frame the glass.
    const auto wood = Toon("Wall Wood", Color{0.68f, 0.48f, 0.30f, 1});
    // Half of the template's 1.9, scaled, plus a margin of 0.1: 0.95 * 0.8 + 0.1 = 0.86 from the
    // centre of an outer panel to the frame.
    const float halfCell = 0.95f * kPanelScale + 0.1f;
    // A row of n panels has n - 1 spacings between its outer centres. With 7 columns, for
    // instance, the outermost centre would lie 3 spacings from the middle.
    const float halfWidth = (kBoard.x - 1) * kCellSpacing * 0.5f + halfCell;
    // Measured from the ground, with the wall's origin taken as the centre of the lowest row.
    const float height = kWallOrigin.y + (kBoard.y - 1) * kCellSpacing + halfCell;
    for (float side : {-1.0f, 1.0f}) {
        // Centred at half the height, so the post stands on the ground and ends at the middle of
        // the beam.
        MakePart(world, "Post", wallObject.GetTransform(), MeshShape::Cube, Vector3(side * halfWidth, height * 0.5f, 0),
                 Vector3(0.35f, height, 0.45f), wood);
    }
    // Longer by one post's width, so the beam ends flush with the outer faces of the posts.
    MakePart(world, "Beam", wallObject.GetTransform(), MeshShape::Cube, Vector3(0, height, 0),
             Vector3(halfWidth * 2 + 0.35f, 0.3f, 0.45f), wood);
    return wall;
}

// The bars are made first because BuildTower takes the one it reports to. They are placed over the
// towers afterwards, when there is a tower to follow.
void BuildTowers(Engine::World& world, Services& services, Engine::GameObject& hud, Engine::Camera& camera) {
    Engine::Image& playerBar = AddTowerBar(world, hud, true);
    Engine::Image& botBar = AddTowerBar(world, hud, false);
    // The king's upgrades are handed to the player's tower alone; the bot's gets null in their
    // place.
    Vitrok::MainTower& player = BuildTower(world, E_Owner::player, Vector3(0, 0, -kTowerDistance), playerBar, services.kingUpgrade);
    Vitrok::MainTower& bot = BuildTower(world, E_Owner::bot, Vector3(0, 0, kTowerDistance), botBar, nullptr);
    FloatOver(playerBar, player, camera);
    FloatOver(botBar, bot, camera);
    SetRefs(*services.towers, "_towers", {&player, &bot});
    AddBattleBar(world, hud, player, bot);
}

// Returns the player's launcher.
Vitrok::BlockLauncher& BuildThrowers(Engine::World& world, const Stored& stored,
                                     Vitrok::GlassPlacer& wall, Vitrok::PlayerStats& stats,
                                     const GameOptions& options) {
    // Copies of the stored throwers enter the battle, leaving the templates as they were.
    Engine::GameObject& player = world.Instantiate(*stored.playerThrower);
    player.SetName("Player Thrower");

    Engine::GameObject& bot = world.Instantiate(*stored.botThrower);
    bot.SetName("Bot Thrower");
    auto& enemy = *bot.GetComponent<Vitrok::EnemyAI>();
    SetRef(enemy, "_glassHolder", wall);
    auto& pace = bot.AddComponent<BotPace>();
    pace.bot = enemy;
    pace.stats = stats;

    Vitrok::BlockLauncher& launcher = *player.GetComponentInChildren<Vitrok::BlockLauncher>();
    if (options.autoplay) {
        // A bot of its own throws for the player, from the player's launcher. In a career it has
        // an object of its own, which the player hides to hold its throws for a while.
        Engine::GameObject& thrower =
            options.career ? world.CreateObject("Stand-in Thrower", &player.GetTransform())
                           : player;
        auto& stand_in = thrower.AddComponent<Vitrok::EnemyAI>();
        // The component is the same one the bot uses, so it has to be told that it throws for the
        // player's side.
        SetField(stand_in, "owner", E_Owner::player);
        if (options.novice) {
            SetField(stand_in, "_blockPushCD", kNovicePeriod);
        }
        SetRef(stand_in, "_glassHolder", wall);
        SetRef(stand_in, "_launcher", &launcher);
    }
    return launcher;
}

// The button on the first object of this name under `root`.
Engine::Ref<Engine::Button> NamedButton(const Engine::Transform* root, std::string_view name) {
    Engine::Ref<Engine::Button> found;
    if (root) {
        root->GetGameObject().VisitTree(true, [&found, name](const Engine::GameObject& object) {
            if (object.Name() == name) {
                found = object.GetComponent<Engine::Button>();
            }
            // The visit goes on until a button is found, so an object with the right name but no
            // button does not end it. Without a match, or without a root, the result stays empty.
            return !found;
        });
    }
    return found;
}

// The start screen's buttons, found by the names its screens give them.
StartScreenButtons FindStartScreenButtons(const GameScreens& screens) {
    const Engine::Transform& start = screens.startScreen->GetTransform();
    // The shop and the roulette are searched separately because each has a button named Close; a
    // search from the start screen could not tell them apart. If either is absent, its buttons
    // stay empty.
    const Engine::Transform* shop = start.Find("Shop");
    const Engine::Transform* roulette = start.Find("Roulette");
    StartScreenButtons buttons;
    buttons.play = *screens.play;
    buttons.kingUpgrade = NamedButton(&start, "KING Upgrade");
    buttons.incomeUpgrade = NamedButton(&start, "INCOME Upgrade");
    buttons.openShop = NamedButton(&start, "Open Shop");
    buttons.buySkin = NamedButton(shop, "Buy");
    buttons.closeShop = NamedButton(shop, "Close");
    for (int skin = 1; skin <= Vitrok::kSkinTypeCount; ++skin) {
        // Pushed even when empty, so that index 0 stays Skin 1 and a missing button does not shift
        // those after it.
        buttons.skins.push_back(NamedButton(shop, "Skin " + std::to_string(skin)));
    }
    buttons.openRoulette = NamedButton(&start, "Open Roulette");
    buttons.spin = NamedButton(roulette, "Spin");
    buttons.closeRoulette = NamedButton(roulette, "Close");
    buttons.overlays = {*screens.collect, *screens.continueButton};
    // The pause control may be absent, unlike the two above, which are dereferenced directly.
    if (screens.pause) {
        buttons.overlays.push_back(screens.pause->GetComponent<Engine::Button>());
    }
    return buttons;
}

// A player who spends its coins between levels, and the check of every level.
void AddCareer(Engine::World& world, const Services& services, const GameScreens& screens,
               Vitrok::GlassPlacer& wall, LevelReporter& reporter, const GameOptions& options) {
    auto& player = services.root->AddComponent<CareerPlayer>();
    player.buttons = FindStartScreenButtons(screens);
    player.stats = *services.stats;
    player.kingUpgrade = *services.kingUpgrade;
    player.income = services.root->GetComponent<Vitrok::OfflineIncome>();
    player.shop = services.root->GetComponent<Vitrok::Shop>();

    auto& check = services.root->AddComponent<CareerCheck>();
    check.wall = wall;
    check.stats = *services.stats;
    check.kingUpgrade = *services.kingUpgrade;
    check.player = player;
    // The outer loop goes by side, so both lists hold the player's entries before the bot's, as
    // CareerFigures expects, whatever order the world returns its objects in.
    for (const E_Owner side : {E_Owner::player, E_Owner::bot}) {
        for (const auto& king : world.FindObjectsOfType<Vitrok::King>(true)) {
            if (king->Owner == side) {
                check.kings.push_back(king);
            }
        }
        for (const auto& launcher : world.FindObjectsOfType<Vitrok::BlockLauncher>(true)) {
            if (launcher->Owner == side) {
                check.launchers.push_back(launcher);
            }
        }
    }
    check.SetSummarySink(options.onCareerEnded);
    // Links the level reports to the career's figures. Without a career the field is left as it
    // was.
    reporter.career = check;
}

// The stand-in thrower finds no launcher on its own object when the scene is wired: it is given
// the player's again afterwards.
void WireStandIn(CareerPlayer& player, Vitrok::BlockLauncher& launcher) {
    Engine::Transform* thrower = launcher.GetTransform().Parent()->Find("Stand-in Thrower");
    if (!thrower) {
        return;
    }
    auto standIn = thrower->GetGameObject().GetComponent<Vitrok::EnemyAI>();
    SetRef(*standIn, "_launcher", &launcher);
    // The whole object is handed over, not just the component, since the player holds its throws
    // by hiding the object.
    player.standIn = thrower->GetGameObject();
}

}  // namespace

void BuildGameScene(Engine::World& world, const GameOptions& options) {
    // Done before anything with a collider is created.
    ConfigureLayers(world.GetPhysics());
    const Stored stored = BuildStoredTemplates(world);
    Services services = BuildServices(world);
    Engine::Camera& camera = BuildCameraAndLight(world);
    BuildLand(world);
    Vitrok::GlassPlacer& wall = BuildWall(world, stored);

    // The screen comes before the towers and the menus, which both attach their parts to it.
    Engine::GameObject& hud = BuildHud(world);
    BuildTowers(world, services, hud, camera);
    Vitrok::BlockLauncher& launcher = BuildThrowers(world, stored, wall, *services.stats, options);
    SetRef(*services.levels, "_inGameUI", hud);
    const GameScreens screens = BuildMenus(world, hud);
    AddAimHint(world, hud, *screens.startScreen, launcher, *services.stats);
    if (options.autoplay) {
        // Each press is registered with its own delay, in the order the controls are given here.
        auto& autoplayer = services.root->AddComponent<Autoplayer>();
        autoplayer.Press(*screens.collect, 0.5f);
        if (!options.career) {
            // In a career the player presses PLAY once it has done its shopping.
            autoplayer.Press(*screens.play, 0.6f);
        }
        // Long enough for the result panel's bonus bar to fill.
        autoplayer.Press(*screens.continueButton, 2.0f);
    }

    services.root->AddComponent<FlightsEndWithTheLevel>();
    auto& reporter = services.root->AddComponent<LevelReporter>();
    reporter.wall = wall;
    reporter.stats = *services.stats;
    reporter.Configure(options.levels, options.onLevelEnded);
    if (options.autoplay && options.career) {
        AddCareer(world, services, screens, wall, reporter, options);
    }

    Brennock::RefSystem::UpdateSceneReferences(world);
    if (const auto career = services.root->GetComponent<CareerPlayer>()) {
        WireStandIn(*career, launcher);
    }
    // Hidden only now, so these screens stay active while their buttons are looked up and the
    // references are wired.
    for (Engine::GameObject* hidden : screens.hiddenAtStart) {
        hidden->SetActive(false);
    }
    // Last: the listeners look for what they hear among the objects built above.
    Vitrok::AddSoundListeners(world);
}

}  // namespace Scenes
