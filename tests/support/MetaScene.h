#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/OwnerPool.h"
#include "engine/math/Color.h"
#include "engine/scene/World.h"
#include "meta/BonusSkin.h"
#include "meta/CoinManager.h"
#include "meta/IncomePanel.h"
#include "meta/KingUpgrade.h"
#include "meta/LevelChunk.h"
#include "meta/OfflineIncome.h"
#include "meta/PlayerStats.h"
#include "meta/SaveSystem.h"
#include "meta/Settings.h"
#include "meta/Shop.h"
#include "meta/SkinButton.h"
#include "meta/SkinType.h"
#include "tests/support/InterfaceKit.h"

namespace Testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder();
    const std::filesystem::path& Path() const { return _path; }

private:
    std::filesystem::path _path;
};

inline const Engine::Color kHighlight{1.0f, 0.8f, 0.1f, 1.0f};
inline const Engine::Color kUnlit{0.3f, 0.3f, 0.3f, 1.0f};

struct MetaOptions {
    // Adds the save system, which loads one frame after the start and saves on quit.
    bool saveSystem = false;
    int coinsPerMinute = 1;
};

// What an upgrade button is made of.
struct UpgradeView {
    Engine::Button* button = nullptr;
    Engine::Image* background = nullptr;
    Engine::Text* level = nullptr;
    Engine::Text* cost = nullptr;
};

struct SkinButtonView {
    Vitrok::SkinButton* component = nullptr;
    Engine::Button* button = nullptr;
    Engine::Image* image = nullptr;
    Engine::GameObject* skin = nullptr;
    Engine::GameObject* lock = nullptr;
};

// The meta-game's services (record, coins, settings, side colours, shop, king upgrade, offline
// income with its reward panel) on one canvas, with the widgets a test asks for. `extras` runs
// while the scene is built, before it is wired and becomes active, as an authored scene would.
class MetaScene {
public:
    using Extras = std::function<void(MetaScene&)>;

    explicit MetaScene(Engine::World& world, const Extras& extras = {},
                       const MetaOptions& options = {});

    // ---- Widgets, for `extras` -----------------------------------------------------------
    Engine::Text& AddCoinsDisplay();
    Engine::Text& AddEarnedCoinsDisplay(Engine::GameObject& parent);
    UpgradeView AddKingUpgradeButton();
    UpgradeView AddIncomeButton();
    // The buy button's label.
    Engine::Text& AddBuySkinButton(Engine::Button*& button);
    SkinButtonView AddSkinButton(Vitrok::SkinType skin);
    // The bonus bar's filler on an object that starts inactive, as on a closed result panel.
    Engine::Image& AddBonusBar(Engine::GameObject*& holder);
    Engine::Text& AddLevelDisplay();
    // A level panel with `count` chunks; those listed in `inactive` sit on inactive children.
    std::vector<Engine::Image*> AddLevelPanel(int count, const std::vector<int>& inactive = {});
    // The vibration button; its icon is its own image.
    Engine::Button& AddVibrateButton(Engine::Image*& icon);

    void Frames(int count, float dt = 1.0f / 60.0f) const;

    Engine::World& world;
    InterfaceKit ui;
    Engine::GameObject* canvas = nullptr;
    OwnerPool* owners = nullptr;
    Vitrok::PlayerStats* stats = nullptr;
    Vitrok::CoinManager* coins = nullptr;
    Vitrok::Settings* settings = nullptr;
    Vitrok::Shop* shop = nullptr;
    Vitrok::KingUpgrade* king = nullptr;
    Vitrok::OfflineIncome* income = nullptr;
    Vitrok::SaveSystem* saveSystem = nullptr;
    Vitrok::IncomePanel* incomePanel = nullptr;
    Engine::GameObject* incomeHolder = nullptr;
    Engine::Text* incomeText = nullptr;
    Engine::Button* collectButton = nullptr;

    const std::shared_ptr<Engine::Sprite> defaultSprite = InterfaceKit::MakeSprite("default");
    const std::shared_ptr<Engine::Sprite> disabledSprite = InterfaceKit::MakeSprite("disabled");
    const std::shared_ptr<Engine::Sprite> selectedSprite = InterfaceKit::MakeSprite("selected");
    const std::shared_ptr<Engine::Sprite> offSprite = InterfaceKit::MakeSprite("vibration off");
    const std::shared_ptr<Engine::Sprite> onSprite = InterfaceKit::MakeSprite("vibration on");

private:
    void BuildServices(const MetaOptions& options);
    void BuildIncomePanel();
    UpgradeView AddUpgradeView(const std::string& name);
    template <class Button>
    UpgradeView AddUpgradeButton(const std::string& name);
};

}  // namespace Testing
