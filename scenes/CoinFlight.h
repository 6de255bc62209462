#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "meta/PlayerStats.h"

namespace Scenes {

// Coins that fly to the coin counter when the balance grows (the result panel's coins credited,
// the offline income collected), and the counter counting up as they land, from the balance it
// showed to the new one. They set off from the first shown of `sources`, else from the middle
// of the screen. A balance that falls (a purchase) shows at once and ends a flight; a gain
// during a flight carries on from what the counter shows.
class CoinFlight : public Engine::Component {
    ENGINE_COMPONENT("Scenes.CoinFlight", CoinFlight, Engine::Component)

public:
    Engine::Ref<Vitrok::PlayerStats> stats;
    Engine::Ref<Engine::Text> counter;
    Engine::Ref<Engine::UiRect> target;                // where the coins land: the counter's coin
    std::vector<Engine::Ref<Engine::UiRect>> sources;  // where earned coins are shown
    std::vector<Engine::Ref<Engine::UiRect>> coins;    // the pictures that fly, hidden at rest
    float flightTime = 0.55f;                          // seconds of real time, for each coin
    float stagger = 0.07f;                             // between one coin's start and the next's

    bool IsFlying() const { return _flying > 0; }
    // The amount the counter shows now.
    int Shown() const { return _shown; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<CoinFlight>& type);
    void CoinChange(int balance);
    void Loaded();
    void Land();
    Engine::Vector2 Origin() const;
    static Engine::Vector2 Centre(const Engine::UiRect& rect);

    int _balance = 0;  // the balance as last heard
    int _shown = 0;
    int _from = 0;
    int _to = 0;
    int _flying = 0;  // coins in the present flight; 0 at rest
    float _clock = 0.0f;
    Engine::Vector2 _origin{0.0f};  // screen pixels
};

}  // namespace Scenes
