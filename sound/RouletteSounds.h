#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "sound/SoundBank.h"
#include "wall/ColorRoulette.h"

namespace Vitrok {

// The colour roulette's ratchet when its wheel starts to turn, and a bell when a spin gives the
// player's side its colour. It watches the wheels turn and listens for the colour change.
class RouletteSounds : public Engine::Component {
    ENGINE_COMPONENT("Vitrok.RouletteSounds", RouletteSounds, Engine::Component)

public:
    void SetRoulettes(std::vector<Engine::Ref<ColorRoulette>> roulettes);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<RouletteSounds>& type);

    struct Wheel {
        Engine::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool known = false;
        bool spinning = false;
    };

    void OnColorChange();
    void Remember();

    std::vector<Engine::Ref<ColorRoulette>> _roulettes;
    Engine::Ref<SoundBank> _bank;
    float _volume = 0.6f;

    std::vector<Wheel> _wheels;  // runtime: per roulette
};

}  // namespace Vitrok
