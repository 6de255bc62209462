/*
 * Follows the colour table's change event while enabled: each change repaints the swatch, finds
 * the point nearest the arrow, lights its ring and starts a swell that Update plays out on
 * unscaled time. Points and rings are matched by index alone, so both lists must keep the same
 * order. Disabling drops the ring and the swell.
 */
#include "scenes/RouletteResult.h"

#include <cmath>

#include "engine/math/Math.h"
#include "engine/reflection/TypeBuilder.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Scenes {

void RouletteResult::Describe(Engine::TypeBuilder<RouletteResult>& type) {
    type.Field("pool", &RouletteResult::pool).Public();
    type.Field("swatch", &RouletteResult::swatch).Public();
    type.Field("arrow", &RouletteResult::arrow).Public();
    type.Field("points", &RouletteResult::points).Public();
    type.Field("rings", &RouletteResult::rings).Public();
    type.Field("pulseTime", &RouletteResult::pulseTime).Public();
}

void RouletteResult::OnEnable() {
    OwnerPool::OnColorChange.Subscribe(*this, &RouletteResult::ColorChanged);
    swatch->SetColor(pool->GetColor(E_Owner::player));
    // The colour is current from the start, but no ring is lit until a change arrives.
    Light(-1);
}

void RouletteResult::OnDisable() {
    OwnerPool::OnColorChange.Unsubscribe(*this, &RouletteResult::ColorChanged);
    Clear();
}

void RouletteResult::Clear() {
    Light(-1);
    _pulse = 0.0f;
    if (swatch) {
        swatch->GetTransform().SetLocalScale(Engine::Vector3(1.0f));
    }
}

void RouletteResult::ColorChanged() {
    swatch->SetColor(pool->GetColor(E_Owner::player));
    Light(Winner());
    _pulse = pulseTime;
}

int RouletteResult::Winner() const {
    // The roulette's own rule: the nearest point to the arrow, the earlier one on a tie.
    int best = -1;
    float nearest = 0.0f;
    // Empty points are passed over without shifting the count, so the result still fits the rings.
    // With no usable point it stays -1, which lights nothing.
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i]) {
            continue;
        }
        const float distance =
            glm::distance(points[i]->GetTransform().Position(), arrow->Position());
        if (best < 0 || distance < nearest) {
            best = static_cast<int>(i);
            nearest = distance;
        }
    }
    return best;
}

void RouletteResult::Light(int index) {
    _lit = index;
    for (std::size_t i = 0; i < rings.size(); ++i) {
        if (rings[i]) {
            rings[i]->SetActive(static_cast<int>(i) == index);
        }
    }
}

void RouletteResult::Update() {
    if (_pulse <= 0.0f) {
        return;
    }
    _pulse = std::max(0.0f, _pulse - GetWorld().GetTime().UnscaledDeltaTime());
    // With 0.3 of 0.6 seconds left, done is 0.5 and the scale peaks at 1.3. The clamp to zero
    // above gives a last frame with done at 1, which brings the scale back to about 1.
    const float done = 1.0f - _pulse / pulseTime;
    const float swell = 1.0f + 0.3f * std::sin(done * 3.14159265f);
    swatch->GetTransform().SetLocalScale(Engine::Vector3(swell, swell, 1.0f));
}

}  // namespace Scenes
