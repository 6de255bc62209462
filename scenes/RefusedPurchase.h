#pragma once

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "meta/PlayerStats.h"

namespace Scenes {

// Shows a purchase that the balance refused: the button shakes from side to side and its price
// flashes red, then both settle back as they were. Bound around the purchase on the same
// button: Watch before it, Judge after it; a press that spent nothing is a refusal.
class RefusedPurchase : public Engine::Component {
    ENGINE_COMPONENT("Scenes.RefusedPurchase", RefusedPurchase, Engine::Component)

public:
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<Engine::Text> price;
    float duration = 0.5f;    // seconds, on real time: menus are shown with game time stopped
    float amplitude = 24.0f;  // canvas units
    Engine::Color flash{1.0f, 0.25f, 0.22f, 1.0f};

    void Watch();
    void Judge();
    // Starts the shake and the flash; a refusal during one starts it afresh from rest.
    void Refuse();
    bool IsShowing() const { return _left > 0.0f; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    static void Describe(Engine::TypeBuilder<RefusedPurchase>& type);
    void Settle();

    int _before = 0;
    float _left = 0.0f;  // seconds of the showing still to come
    Engine::Vector2 _rest{0.0f};
    Engine::Color _priceColor;
};

}  // namespace Scenes
