#include "scenes/CareerPlayer.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "meta/SaveSystem.h"

namespace Scenes {

namespace {

// A finger of its own, apart from the mouse's and the touches' pointer numbers.
constexpr int kPointer = 77;
// Real time between two presses: long enough for a press to be delivered and shown.
constexpr float kPause = 0.1f;
// How long a spin of the roulette takes to show its colour, with some to spare.
constexpr float kSpinWait = 1.3f;
constexpr int kSpinEvery = 7;
// Every so many levels it watches the battle begin before it throws: long enough for the
// enemy's first units to walk down to its tower, past its waiting block.
constexpr int kHoldEvery = 5;
constexpr float kHold = 20.0f;
// Presses in one visit before it gives up and plays: a button that never works must not hold
// the career on the start screen for ever.
constexpr int kMostActions = 200;

}  // namespace

std::vector<std::string> CareerPlayer::TakeProblems() {
    return std::exchange(_problems, {});
}

void CareerPlayer::OnEnable() {
    Vitrok::SaveSystem::OnEndLoad.Subscribe(*this, &CareerPlayer::Loaded);
}

void CareerPlayer::OnDisable() {
    Vitrok::SaveSystem::OnEndLoad.Unsubscribe(*this, &CareerPlayer::Loaded);
}

void CareerPlayer::Update() {
    if (!_loaded) {
        return;
    }
    const Engine::Button* play = buttons.play.Get();
    if (!play || !play->GetGameObject().ActiveInHierarchy()) {
        _onScreen = false;
        if (_holdUntil >= 0.0 && GetWorld().GetTime().Now() >= _holdUntil) {
            ReleaseThrows();
        }
        return;
    }
    if (!_onScreen) {
        _onScreen = true;
        BeginVisit();
    }
    if (!ScreenIsFree()) {
        return;
    }
    _wait -= GetWorld().GetTime().UnscaledDeltaTime();
    if (_wait > 0.0f) {
        return;
    }
    if (_plan.empty() && !Plan()) {
        EndVisit();
        _plan.push_back({buttons.play, 0.0f});
        if (_visits % kHoldEvery == 0) {
            HoldThrows();
        }
    }
    const Step step = _plan.front();
    _plan.pop_front();
    _wait = std::max(kPause, step.waitAfter);
    if (Engine::Button* button = step.button.Get()) {
        Press(*button);
    } else {
        _problems.push_back("a button of the start screen is missing");
    }
}

bool CareerPlayer::ScreenIsFree() const {
    return std::none_of(buttons.overlays.begin(), buttons.overlays.end(), [](const auto& overlay) {
        return overlay && overlay->GetGameObject().ActiveInHierarchy();
    });
}

void CareerPlayer::BeginVisit() {
    ++_visits;
    // A level that ended while the player watched: the next one is played from its start.
    ReleaseThrows();
    _plan.clear();
    _wait = kPause;
    _actions = 0;
    _dressed = false;
    _spun = false;
    _buying = true;
    _pending = Purchase::None;
    _pendingSkin.reset();
    _current = {};
    _kingLevelAtStart = stats->KingLevel();
    _incomeLevelAtStart = stats->IncomeLevel();
    _skinsAtStart = stats->PurchasedSkins.size();
}

void CareerPlayer::EndVisit() {
    _current.kingLevels = stats->KingLevel() - _kingLevelAtStart;
    _current.incomeLevels = stats->IncomeLevel() - _incomeLevelAtStart;
    _current.skins = static_cast<int>(stats->PurchasedSkins.size() - _skinsAtStart);
    _last = _current;
}

bool CareerPlayer::Plan() {
    CheckLastPlan();
    if (++_actions > kMostActions) {
        _problems.push_back("the start screen took more than " + std::to_string(kMostActions) +
                            " presses in one visit");
        return false;
    }
    if (!_dressed) {
        _dressed = true;
        if (PlanSkinChange()) {
            return true;
        }
    }
    if (!_spun && _visits % kSpinEvery == 0) {
        _spun = true;
        _current.spun = true;
        _plan = {{buttons.openRoulette}, {buttons.spin, kSpinWait}, {buttons.closeRoulette}};
        return true;
    }
    const Purchase purchase = _buying ? NextAffordable() : Purchase::None;
    if (purchase == Purchase::None) {
        return false;
    }
    PlanPurchase(purchase);
    return true;
}

// The next owned skin after the one worn, in skin order: a player trying what they have.
bool CareerPlayer::PlanSkinChange() {
    const Vitrok::PlayerStats& record = *stats;
    const int worn = static_cast<int>(record._playerSkin);
    for (int step = 1; step < Vitrok::kSkinTypeCount; ++step) {
        const auto next = static_cast<Vitrok::SkinType>((worn + step) % Vitrok::kSkinTypeCount);
        if (record.Owns(next) && static_cast<std::size_t>(next) < buttons.skins.size()) {
            _plan = {{buttons.openShop},
                     {buttons.skins[static_cast<std::size_t>(next)]},
                     {buttons.closeShop}};
            _pendingSkin = next;
            return true;
        }
    }
    return false;
}

CareerPlayer::Purchase CareerPlayer::NextAffordable() const {
    constexpr std::array kKinds{Purchase::King, Purchase::Income, Purchase::Skin};
    const int coins = stats->Coins();
    for (std::size_t step = 0; step < kKinds.size(); ++step) {
        const Purchase kind = kKinds[(static_cast<std::size_t>(_turn) + step) % kKinds.size()];
        const bool affordable = kind == Purchase::King ? kingUpgrade->GetUpgradeCost() <= coins
                                : kind == Purchase::Income
                                    ? income->GetUpgradeCost() <= coins
                                    : !shop->IsAllSkinBoughted() && shop->UnlockCost() <= coins;
        if (affordable) {
            return kind;
        }
    }
    return Purchase::None;
}

void CareerPlayer::PlanPurchase(Purchase purchase) {
    _turn = static_cast<int>(purchase);  // the next turn is the kind after this one
    _pending = purchase;
    _pendingCoins = stats->Coins();
    switch (purchase) {
        case Purchase::King:
            _plan = {{buttons.kingUpgrade}};
            break;
        case Purchase::Income:
            _plan = {{buttons.incomeUpgrade}};
            break;
        case Purchase::Skin:
            _plan = {{buttons.openShop}, {buttons.buySkin}, {buttons.closeShop}};
            break;
        case Purchase::None:
            break;
    }
}

// What the last presses were for must have happened: a skin owned is worn once chosen, and a
// purchase the balance covered is made by its button.
void CareerPlayer::CheckLastPlan() {
    if (const auto skin = std::exchange(_pendingSkin, std::nullopt);
        skin && stats->_playerSkin != *skin) {
        _problems.push_back("choosing the owned skin " + Vitrok::SkinName(*skin) +
                            " in the shop left " + Vitrok::SkinName(stats->_playerSkin) + " worn");
    }
    const Purchase pending = std::exchange(_pending, Purchase::None);
    if (pending == Purchase::None || stats->Coins() < _pendingCoins) {
        return;
    }
    const char* name = pending == Purchase::King     ? "the KING upgrade"
                       : pending == Purchase::Income ? "the INCOME upgrade"
                                                     : "a skin";
    _problems.push_back("pressing for " + std::string(name) + " bought nothing with " +
                        std::to_string(_pendingCoins) + " coins, enough for it");
    // No more buying in this visit, so that a button that does not work cannot loop.
    _buying = false;
}

void CareerPlayer::HoldThrows() {
    if (Engine::GameObject* thrower = standIn.Get()) {
        thrower->SetActive(false);
        // Game time stands until PLAY takes effect; the hold counts from the level's start.
        _holdUntil = GetWorld().GetTime().Now() + kHold;
        _last.held = kHold;
    }
}

void CareerPlayer::ReleaseThrows() {
    if (Engine::GameObject* thrower = standIn.Get(); thrower && !thrower->ActiveSelf()) {
        thrower->SetActive(true);
    }
    _holdUntil = -1.0;
}

void CareerPlayer::Press(Engine::Button& button) {
    const auto placement = Engine::ResolvePlacement(button.GetGameObject());
    if (!placement || !button.GetGameObject().ActiveInHierarchy()) {
        _problems.push_back("the button '" + button.GetGameObject().Name() +
                            "' is not on the screen");
        return;
    }
    const Engine::ScreenRect rect = placement->ScreenRectangle();
    const Engine::Vector2 middle(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
    Engine::UiSystem& ui = GetWorld().GetUi();
    ui.QueuePointerDown(kPointer, middle);
    ui.QueuePointerUp(kPointer, middle);
}

}  // namespace Scenes
