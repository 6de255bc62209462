/*
 * Turns a change of the balance into a run of flying pictures and a counter that climbs as they
 * arrive. CoinChange either starts a flight or settles at once; Update then derives each coin's
 * place from one shared clock, so the coins keep no state of their own, and calls Land when the
 * last is in. Land brings the component to rest: it reads the record again, hides the coins and
 * writes the counter.
 */
#include "scenes/CoinFlight.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"
#include "meta/SaveSystem.h"

namespace Scenes {

void CoinFlight::Describe(Engine::TypeBuilder<CoinFlight>& type) {
    type.Field("stats", &CoinFlight::stats).Public();
    type.Field("counter", &CoinFlight::counter).Public();
    type.Field("target", &CoinFlight::target).Public();
    type.Field("sources", &CoinFlight::sources).Public();
    type.Field("coins", &CoinFlight::coins).Public();
    type.Field("flightTime", &CoinFlight::flightTime).Public();
    type.Field("stagger", &CoinFlight::stagger).Public();
}

void CoinFlight::OnEnable() {
    Vitrok::PlayerStats::OnCoinChange.Subscribe(*this, &CoinFlight::CoinChange);
    Vitrok::SaveSystem::OnEndLoad.Subscribe(*this, &CoinFlight::Loaded);
    // Both start at the record's balance, so the first gain counts up from there and not from
    // zero.
    _shown = stats->Coins();
    _balance = _shown;
}

void CoinFlight::OnDisable() {
    Vitrok::PlayerStats::OnCoinChange.Unsubscribe(*this, &CoinFlight::CoinChange);
    Vitrok::SaveSystem::OnEndLoad.Unsubscribe(*this, &CoinFlight::Loaded);
    Land();
}

void CoinFlight::Loaded() {
    Land();
}

void CoinFlight::CoinChange(int balance) {
    const int before = std::exchange(_balance, balance);
    // Past this test the balance exceeds what is shown, so a flight has at least 1 coin to count.
    if (balance <= before || balance <= _shown) {
        Land();
        return;
    }
    // A new gain during a flight carries on from what the counter shows.
    _from = _shown;
    _to = balance;
    // A gain of 3 sends three coins; one larger than the list sends the whole list, each coin
    // standing for a share.
    _flying = std::clamp(balance - _from, 1, static_cast<int>(coins.size()));
    _clock = 0.0f;
    // Kept for the whole flight, so a source hidden midway does not bend the path. The target is
    // read anew each frame.
    _origin = Origin();
}

Engine::Vector2 CoinFlight::Centre(const Engine::UiRect& rect) {
    const Engine::ScreenRect on = rect.ScreenRectangle();
    return {on.x + on.width * 0.5f, on.y + on.height * 0.5f};
}

Engine::Vector2 CoinFlight::Origin() const {
    for (const Engine::Ref<Engine::UiRect>& source : sources) {
        if (source && source->GetGameObject().ActiveInHierarchy()) {
            return Centre(*source);
        }
    }
    return GetWorld().GetUi().ScreenSize() * 0.5f;
}

void CoinFlight::Land() {
    // Cleared before the early return, so IsFlying turns false even when the record is gone.
    _flying = 0;
    if (!stats) {
        return;  // the scene is going
    }
    _shown = stats->Coins();
    _balance = _shown;
    for (const Engine::Ref<Engine::UiRect>& coin : coins) {
        if (coin) {
            coin->GetGameObject().SetActive(false);
        }
    }
    if (counter) {
        counter->SetText(std::to_string(_shown));
    }
}

void CoinFlight::Update() {
    if (!IsFlying()) {
        return;
    }
    // Unscaled, so the coins keep moving while game time stands still between levels.
    _clock += GetWorld().GetTime().UnscaledDeltaTime();
    const Engine::Vector2 end = Centre(*target);
    const float rise = GetWorld().GetUi().ScreenSize().y * 0.18f;
    int landed = 0;
    for (int i = 0; i < _flying; ++i) {
        Engine::UiRect& coin = *coins[static_cast<std::size_t>(i)];
        // Negative until the coin's turn comes. With the default timings coin 3 starts at 0.21 s
        // and lands at 0.76 s.
        const float t = (_clock - stagger * static_cast<float>(i)) / flightTime;
        const bool inFlight = t >= 0.0f && t < 1.0f;
        landed += t >= 1.0f ? 1 : 0;
        coin.GetGameObject().SetActive(inFlight);
        if (!inFlight) {
            continue;
        }
        // A curve through a point above the way, to either side in turn, faster as it nears.
        const float eased = t * t;
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * rise * 0.35f;
        const Engine::Vector2 bend = (_origin + end) * 0.5f + Engine::Vector2(side, -rise);
        // Quadratic Bezier weights: halfway in time eased is 0.25, giving 0.5625 of the origin,
        // 0.375 of the bend and 0.0625 of the end.
        const Engine::Vector2 at = (1.0f - eased) * (1.0f - eased) * _origin +
                                   2.0f * (1.0f - eased) * eased * bend + eased * eased * end;
        coin.MoveCenterTo(at);
    }
    if (landed >= _flying) {
        Land();
        return;
    }
    // The counter counts what has landed; it is written every frame, after any label refresh.
    _shown = _from + static_cast<int>(static_cast<long long>(_to - _from) * landed / _flying);
    counter->SetText(std::to_string(_shown));
}

}  // namespace Scenes
