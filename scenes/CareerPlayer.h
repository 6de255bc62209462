#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "meta/KingUpgrade.h"
#include "meta/OfflineIncome.h"
#include "meta/PlayerStats.h"
#include "meta/Shop.h"

namespace Scenes {

// The buttons of the start screen that a career presses, those of its pop-ups included.
struct StartScreenButtons {
    Engine::Ref<Engine::Button> play;
    Engine::Ref<Engine::Button> kingUpgrade;
    Engine::Ref<Engine::Button> incomeUpgrade;
    Engine::Ref<Engine::Button> openShop;
    Engine::Ref<Engine::Button> buySkin;
    Engine::Ref<Engine::Button> closeShop;
    std::vector<Engine::Ref<Engine::Button>> skins;  // the shop's, S1 to S9
    Engine::Ref<Engine::Button> openRoulette;
    Engine::Ref<Engine::Button> spin;
    Engine::Ref<Engine::Button> closeRoulette;
    // Panels that lie over the start screen while they are shown: it waits for them to go.
    std::vector<Engine::Ref<Engine::Button>> overlays;
};

// What a player did on the start screen before a level.
struct Visit {
    int kingLevels = 0;  // king levels bought
    int incomeLevels = 0;
    int skins = 0;      // skins bought
    bool spun = false;  // the roulette was spun
    float held = 0.0f;  // game seconds at the level's start without a throw, as a player watching
};

// A player between levels. Each time the start screen shows, it wears the next skin it owns,
// spins the roulette now and then, buys the king upgrade, the income upgrade and a skin in turn
// for as long as its coins cover the next of them, and presses PLAY: all of it by pointer presses
// on the screen's own buttons, one press at a time, as a player's finger would. Now and then it
// watches the start of a level before it throws, holding the stand-in thrower that plays its side.
class CareerPlayer : public Engine::Component {
    ENGINE_COMPONENT("Scenes.CareerPlayer", CareerPlayer, Engine::Component)

public:
    StartScreenButtons buttons;
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<Vitrok::KingUpgrade> kingUpgrade;
    Engine::Ref<Vitrok::OfflineIncome> income;
    Engine::Ref<Vitrok::Shop> shop;
    Engine::Ref<Engine::GameObject> standIn;  // the thrower of its side, hidden to hold its throws

    // The visit that led to the level being played, once PLAY is pressed.
    const Visit& LastVisit() const { return _last; }
    // Presses that did not do what the button promises, since the last call.
    std::vector<std::string> TakeProblems();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct Step {
        Engine::Ref<Engine::Button> button;
        float waitAfter = 0.0f;  // seconds of real time before the next press
    };
    enum class Purchase { None, King, Income, Skin };

    bool ScreenIsFree() const;
    void BeginVisit();
    void EndVisit();
    // Plans the next few presses; false when the visit is over.
    bool Plan();
    bool PlanSkinChange();
    // The next purchase in turn that the coins cover.
    Purchase NextAffordable() const;
    void Loaded() { _loaded = true; }
    void PlanPurchase(Purchase purchase);
    void CheckLastPlan();
    void Press(Engine::Button& button);
    void HoldThrows();
    void ReleaseThrows();

    std::deque<Step> _plan;
    bool _loaded = false;  // the record is read: what the screen shows is the player's
    bool _onScreen = false;
    int _turn = 0;  // the kind of purchase whose turn it is
    float _wait = 0.0f;
    int _visits = 0;
    int _actions = 0;
    bool _dressed = false;
    bool _spun = false;
    bool _buying = true;
    Purchase _pending = Purchase::None;
    std::optional<Vitrok::SkinType> _pendingSkin;
    int _pendingCoins = 0;
    Visit _current;
    Visit _last;
    int _kingLevelAtStart = 0;
    int _incomeLevelAtStart = 0;
    std::size_t _skinsAtStart = 0;
    std::vector<std::string> _problems;
    double _holdUntil = -1.0;  // game time at which a held stand-in throws again
};

}  // namespace Scenes
