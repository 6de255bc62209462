/*
 * A purchase is bracketed by two calls: the first notes the coins, the second compares them and
 * starts the showing if they are unchanged. The time left is the only sign that a showing runs.
 * Resting position and price colour are taken at its start and put back at its end, on a new
 * refusal or when the component is disabled.
 */
#include "scenes/RefusedPurchase.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRect.h"

namespace Scenes {

namespace {

constexpr float kShakes = 4.0f;  // swings to each side in one showing

Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

void RefusedPurchase::Describe(Engine::TypeBuilder<RefusedPurchase>& type) {
    type.Field("stats", &RefusedPurchase::stats).Public();
    type.Field("price", &RefusedPurchase::price).Public();
    type.Field("duration", &RefusedPurchase::duration).Public();
    type.Field("amplitude", &RefusedPurchase::amplitude).Public();
    type.Field("flash", &RefusedPurchase::flash).Public();
}

void RefusedPurchase::Watch() {
    _before = stats->Coins();
}

void RefusedPurchase::Judge() {
    if (stats->Coins() == _before) {
        Refuse();
    }
}

void RefusedPurchase::Refuse() {
    // Settling first matters when a showing already runs: otherwise the swung position and the
    // half-red colour would be saved as the ones to go back to.
    Settle();
    _rest = GetComponent<Engine::UiRect>()->AnchoredPosition();
    _priceColor = price->GetColor();
    _left = std::max(duration, 1e-3f);
}

void RefusedPurchase::Update() {
    if (!IsShowing()) {
        return;
    }
    const float left = _left - GetWorld().GetTime().UnscaledDeltaTime();
    if (left <= 0.0f) {
        Settle();
        return;
    }
    _left = left;
    // Runs from 0 to 1. With duration 0.5 and 0.46875 left, done is 0.0625: the sine is at its
    // first peak and the swing is 24 * 0.9375 = 22.5. Halfway through, the colour has gone only a
    // quarter of the way back, as done is squared.
    const float done = 1.0f - _left / duration;
    // Swings that die away, and a red that fades back to the price's own colour.
    const float swing = std::sin(done * kShakes * 6.2831853f) * amplitude * (1.0f - done);
    GetComponent<Engine::UiRect>()->SetAnchoredPosition(_rest + Engine::Vector2(swing, 0.0f));
    price->SetColor(Mix(flash, _priceColor, done * done));
}

void RefusedPurchase::OnDisable() {
    Settle();
}

void RefusedPurchase::Settle() {
    if (!IsShowing()) {
        return;
    }
    _left = 0.0f;
    GetComponent<Engine::UiRect>()->SetAnchoredPosition(_rest);
    price->SetColor(_priceColor);
}

}  // namespace Scenes
