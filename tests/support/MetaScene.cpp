/*
 * Builds a scene of meta-game services and widgets for tests, and supplies a temporary folder that
 * lives as long as its object. The MetaScene constructor does the work inside LoadScene: services,
 * canvas, income panel, the test's extras, then one pass that resolves references. The Add methods
 * belong in extras, because widgets added later miss that pass. They set component fields by name,
 * so those strings must match the fields of the components. Pointers kept in the scene and its
 * views do not own what they point to; the world holds the objects.
 */
#include "tests/support/MetaScene.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "core/INeedReference.h"
#include "engine/platform/Log.h"
#include "engine/reflection/FieldAccess.h"
#include "engine/scene/GameObject.h"
#include "meta/BuySkinButton.h"
#include "meta/CoinsDisplay.h"
#include "meta/EarnedCoinsDisplay.h"
#include "meta/IncomeButton.h"
#include "meta/KingUpgradeButton.h"
#include "meta/LevelDisplay.h"
#include "meta/LevelPanel.h"
#include "meta/VibrateButton.h"
#include "tests/support/Battlefield.h"

namespace Testing {

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vitrok-meta-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the X's in place, so the pattern
    // holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    _path = pattern;
}

ScratchFolder::~ScratchFolder() {
    // With an error code, remove_all reports a failed removal without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

MetaScene::MetaScene(Engine::World& world, const Extras& extras, const MetaOptions& options)
    : world(world), ui(world) {
    world.GetLog().SetSink({});
    // The order matters: the income panel and the widgets hang on the canvas, and extras may use
    // the services already built.
    world.LoadScene([&](Engine::World& built) {
        BuildServices(options);
        canvas = &ui.MakeCanvas("Menu").GetGameObject();
        BuildIncomePanel();
        // Calling an empty std::function throws, so a scene without extras skips the call.
        if (extras) {
            extras(*this);
        }
        // Runs last so that it covers the widgets added by extras as well.
        Brennock::RefSystem::UpdateSceneReferences(built);
    });
}

void MetaScene::BuildServices(const MetaOptions& options) {
    Engine::GameObject& services = world.CreateObject("Services");
    owners = &services.AddComponent<OwnerPool>();
    // Both sides get a colour here, so components that look up an owner's colour have an entry for
    // player and bot.
    Engine::SetField(
        *owners, "Owners",
        std::vector<Owner>{{E_Owner::player, kPlayerColor}, {E_Owner::bot, kBotColor}});
    stats = &services.AddComponent<Vitrok::PlayerStats>();
    coins = &services.AddComponent<Vitrok::CoinManager>();
    settings = &services.AddComponent<Vitrok::Settings>();
    shop = &services.AddComponent<Vitrok::Shop>();
    king = &services.AddComponent<Vitrok::KingUpgrade>();
    income = &services.AddComponent<Vitrok::OfflineIncome>();
    Engine::SetField(*income, "_coinsPerMinute", options.coinsPerMinute);
    // Without this option saveSystem stays null, so a test must ask for it before using the
    // pointer.
    if (options.saveSystem) {
        saveSystem = &world.CreateObject("SaveSystem").AddComponent<Vitrok::SaveSystem>();
    }
}

void MetaScene::BuildIncomePanel() {
    // The component sits on the outer object and what it shows on a holder beneath it. Hiding the
    // holder at the end therefore leaves the component itself active.
    Engine::GameObject& object = world.CreateObject("Income", &canvas->GetTransform());
    incomePanel = &object.AddComponent<Vitrok::IncomePanel>();
    incomeHolder = &ui.Element("Income Holder", object);
    incomeText = &ui.Label("Income Coins", *incomeHolder);
    collectButton = &ui.Pressable("Collect", *incomeHolder);
    collectButton->Bind<&Vitrok::IncomePanel::GainCoins>(*incomePanel);
    Engine::SetRef(*incomePanel, "_coinsText", incomeText);
    Engine::SetRef(*incomePanel, "_holder", incomeHolder);
    incomeHolder->SetActive(false);
}

Engine::Text& MetaScene::AddCoinsDisplay() {
    Engine::Text& label = ui.Label("Coins", *canvas);
    auto& display = label.GetGameObject().AddComponent<Vitrok::CoinsDisplay>();
    Engine::SetRef(display, "_coinsText", label);
    return label;
}

Engine::Text& MetaScene::AddEarnedCoinsDisplay(Engine::GameObject& parent) {
    Engine::Text& label = ui.Label("Earned Coins", parent);
    auto& display = label.GetGameObject().AddComponent<Vitrok::EarnedCoinsDisplay>();
    Engine::SetRef(display, "_labelText", label);
    return label;
}

// Creates the widgets without any upgrade logic; AddUpgradeButton adds that. The background is the
// image Pressable put on the button, and both labels are the button's children though they occupy
// slots of their own.
UpgradeView MetaScene::AddUpgradeView(const std::string& name) {
    UpgradeView view;
    view.button = &ui.Pressable(name, *canvas);
    view.background = view.button->GetComponent<Engine::Image>().Get();
    view.level = &ui.Label(name + " Level", view.button->GetGameObject());
    view.cost = &ui.Label(name + " Cost", view.button->GetGameObject());
    return view;
}

template <class Button>
UpgradeView MetaScene::AddUpgradeButton(const std::string& name) {
    // Serves any component that has these five fields and an OnPress method. The template is
    // defined in this source file, so a further kind of upgrade button needs its own wrapper here,
    // like the two below.
    UpgradeView view = AddUpgradeView(name);
    auto& button = view.button->GetGameObject().AddComponent<Button>();
    Engine::SetRef(button, "_levelText", view.level);
    Engine::SetRef(button, "_costText", view.cost);
    Engine::SetRef(button, "_background", view.background);
    Engine::SetField(button, "_default", defaultSprite);
    Engine::SetField(button, "_disabled", disabledSprite);
    view.button->Bind<&Button::OnPress>(button);
    return view;
}

UpgradeView MetaScene::AddKingUpgradeButton() {
    return AddUpgradeButton<Vitrok::KingUpgradeButton>("King Upgrade");
}

UpgradeView MetaScene::AddIncomeButton() {
    return AddUpgradeButton<Vitrok::IncomeButton>("Income Upgrade");
}

// Hands back two things: the label as the result and the button through the reference parameter,
// whose former value is overwritten.
Engine::Text& MetaScene::AddBuySkinButton(Engine::Button*& button) {
    button = &ui.Pressable("Buy Skin", *canvas);
    Engine::Text& label = ui.Label("Buy Skin Price", button->GetGameObject());
    auto& buy = button->GetGameObject().AddComponent<Vitrok::BuySkinButton>();
    Engine::SetRef(buy, "_costText", label);
    button->Bind<&Vitrok::BuySkinButton::TryBuy>(buy);
    return label;
}

SkinButtonView MetaScene::AddSkinButton(Vitrok::SkinType skin) {
    SkinButtonView view;
    // Names count from one: the skin with value 0 is called "Skin 1".
    const std::string name = "Skin " + std::to_string(static_cast<int>(skin) + 1);
    view.button = &ui.Pressable(name, *canvas);
    view.image = view.button->GetComponent<Engine::Image>().Get();
    // The picture and the lock are kept as objects, unlike the button's image, so a test can look
    // at whether each is active.
    view.skin = &ui.Picture(name + " Picture", view.button->GetGameObject()).GetGameObject();
    view.lock = &ui.Picture(name + " Lock", view.button->GetGameObject()).GetGameObject();
    view.component = &view.button->GetGameObject().AddComponent<Vitrok::SkinButton>();
    Engine::SetField(*view.component, "_skin", skin);
    Engine::SetRef(*view.component, "_image", view.image);
    Engine::SetRef(*view.component, "_skinImage", view.skin);
    Engine::SetRef(*view.component, "_lockImage", view.lock);
    Engine::SetField(*view.component, "_selected", selectedSprite);
    Engine::SetField(*view.component, "_default", defaultSprite);
    view.button->Bind<&Vitrok::SkinButton::SelectSkin>(*view.component);
    return view;
}

Engine::Image& MetaScene::AddBonusBar(Engine::GameObject*& holder) {
    holder = &ui.Element("Bonus", *canvas);
    Engine::Image& filler = ui.Picture("Bonus Filler", *holder);
    auto& bonus = holder->AddComponent<Vitrok::BonusSkin>();
    Engine::SetRef(bonus, "_filler", filler);
    // The component shares this object, so it starts inactive too; a test activates the holder to
    // bring the bar to life.
    holder->SetActive(false);
    return filler;
}

Engine::Text& MetaScene::AddLevelDisplay() {
    Engine::Text& label = ui.Label("Level", *canvas);
    auto& display = label.GetGameObject().AddComponent<Vitrok::LevelDisplay>();
    Engine::SetRef(display, "_levelText", label);
    return label;
}

// Returns the images in chunk order, inactive ones included, so entry i is "Chunk i" whatever was
// switched off.
std::vector<Engine::Image*> MetaScene::AddLevelPanel(int count, const std::vector<int>& inactive) {
    Engine::GameObject& panel = ui.Element("Level Panel", *canvas);
    panel.AddComponent<Vitrok::LevelPanel>();
    std::vector<Engine::Image*> images;
    for (int i = 0; i < count; ++i) {
        Engine::Image& image = ui.Picture("Chunk " + std::to_string(i), panel);
        auto& chunk = image.GetGameObject().AddComponent<Vitrok::LevelChunk>();
        Engine::SetField(chunk, "_highlightColor", kHighlight);
        Engine::SetField(chunk, "_baseColor", kUnlit);
        Engine::SetRef(chunk, "_image", image);
        // With a count of 3 and {1} inactive, chunks 0 and 2 stay active. Repeated indices change
        // nothing, and those outside the range match no chunk.
        if (std::find(inactive.begin(), inactive.end(), i) != inactive.end()) {
            image.GetGameObject().SetActive(false);
        }
        images.push_back(&image);
    }
    return images;
}

Engine::Button& MetaScene::AddVibrateButton(Engine::Image*& icon) {
    Engine::Button& button = ui.Pressable("Vibration", *canvas);
    icon = button.GetComponent<Engine::Image>().Get();
    auto& vibrate = button.GetGameObject().AddComponent<Vitrok::VibrateButton>();
    // The order is part of the setup: the off sprite has index 0 and the on sprite index 1.
    Engine::SetField(vibrate, "_sprites",
                     std::vector<std::shared_ptr<Engine::Sprite>>{offSprite, onSprite});
    button.Bind<&Vitrok::VibrateButton::OnPress>(vibrate);
    return button;
}

// A count of zero or less steps nothing.
void MetaScene::Frames(int count, float dt) const {
    for (int i = 0; i < count; ++i) {
        world.Step(dt);
    }
}

}  // namespace Testing
