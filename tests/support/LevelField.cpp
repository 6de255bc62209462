/*
 * Adds the level flow to a battlefield: start screen, in-game labels, level manager and result
 * panel. The constructor builds it under one inactive root, fills the components' fields by name,
 * resolves the remaining references and then activates the root. Tests afterwards drive it by
 * stepping frames, felling towers and tapping buttons, and PrepareNextLevel brings it round to the
 * start again.
 */
#include "tests/support/LevelField.h"

#include "core/INeedReference.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "meta/BonusSkin.h"
#include "meta/CoinsDisplay.h"
#include "meta/EarnedCoinsDisplay.h"
#include "meta/LevelDisplay.h"

namespace Testing {

LevelField::LevelField(Engine::World& world, const BattlefieldOptions& options)
    : world(world), field(world, options), ui(world) {
    // The field member is built before this body runs, so its towers can already be found;
    // nextButton is bound to them below.
    towers = world.FindObjectOfType<Vitrok::Towers>().Get();

    Engine::GameObject& flow = world.CreateObject("Level Flow");
    flow.SetActive(false);  // hooks wait until the flow is wired, as in a loaded scene
    shop = &flow.AddComponent<Vitrok::Shop>();

    Engine::Canvas& startCanvas = ui.MakeCanvas("Start Screen", &flow.GetTransform());
    startScreen = &startCanvas.GetGameObject();
    starter = &startScreen->AddComponent<Vitrok::GameStarter>();
    startButton = &ui.Pressable("Start", *startScreen);
    startButton->Bind<&Vitrok::GameStarter::BeginPlay>(*starter);

    inGameUI = &ui.MakeCanvas("In-Game", &flow.GetTransform()).GetGameObject();
    levelLabel = &ui.Label("Level", *inGameUI);
    // The field is looked up by its name, so renaming it in the component means changing the
    // string here too.
    Engine::SetRef(levelLabel->GetGameObject().AddComponent<Vitrok::LevelDisplay>(), "_levelText",
                   levelLabel);
    coinsLabel = &ui.Label("Coins", *inGameUI);
    Engine::SetRef(coinsLabel->GetGameObject().AddComponent<Vitrok::CoinsDisplay>(), "_coinsText",
                   coinsLabel);

    levelManager = &flow.AddComponent<Vitrok::LevelManager>();
    Engine::SetRef(*levelManager, "_inGameUI", inGameUI);

    Engine::GameObject& result = ui.MakeCanvas("Result", &flow.GetTransform()).GetGameObject();
    endPanel = &result.AddComponent<Vitrok::GameEndPanel>();
    resultPanel = &ui.Element("Result Panel", result);
    resultLabel = &ui.Label("Result Line", *resultPanel);
    earnedLabel = &ui.Label("Earned", *resultPanel);
    Engine::SetRef(earnedLabel->GetGameObject().AddComponent<Vitrok::EarnedCoinsDisplay>(),
                   "_labelText", earnedLabel);
    bonusFiller = &ui.Picture("Bonus Filler", *resultPanel);
    Engine::SetRef(resultPanel->AddComponent<Vitrok::BonusSkin>(), "_filler", bonusFiller);
    closeButton = &ui.Pressable("Close", *resultPanel);
    closeButton->Bind<&Vitrok::GameEndPanel::Disable>(*endPanel);
    Engine::SetRef(*endPanel, "_labelText", resultLabel);
    Engine::SetRef(*endPanel, "_panel", resultPanel);
    // Hidden after its contents are wired, so the panel starts closed.
    resultPanel->SetActive(false);
    // Placed on the result canvas beside the panel, not inside it, so closing the panel does not
    // hide this button.
    nextButton = &ui.Pressable("Next Level", result);
    nextButton->Bind<&Vitrok::Towers::Reset>(*towers);

    // Must come before the activation, so that the hooks it releases find their references set.
    Brennock::RefSystem::UpdateReferences(flow, true);
    flow.SetActive(true);
    // The start screen looks for its canvas among active objects only, so it is wired once the
    // flow is shown.
    Brennock::RefSystem::UpdateReferences(*startScreen, true);
}

void LevelField::Frames(int count, float dt) const {
    for (int i = 0; i < count; ++i) {
        world.Step(dt);
    }
}

Vitrok::King& LevelField::KingOf(Vitrok::MainTower& tower) const {
    // Reads the tower's own reference by field name; it must be set, as it is dereferenced at
    // once.
    return *Engine::FieldOf<Engine::Ref<Vitrok::King>>(tower, "_king");
}

void LevelField::Fell(Vitrok::MainTower& tower) const {
    // The damage equals the health left at this moment, whatever earlier strikes took.
    tower.DealDamage(tower.Health());
}

void LevelField::PrepareNextLevel() const {
    // The tap steps one frame, which delivers the towers' reset before the two screens are shown
    // again.
    ui.Tap(*nextButton);
    inGameUI->SetActive(true);
    startScreen->SetActive(true);
}

}  // namespace Testing
