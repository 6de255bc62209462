#pragma once

#include <vector>

#include "core/OwnerPool.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "wall/ColorPoint.h"

namespace Scenes {

// Shows what the colour roulette chose: the middle of the wheel always shows the player's
// colour, and when a spin stops it swells once and the point that won lights up with a ring,
// until the next spin or the roulette is closed.
class RouletteResult : public Engine::Component {
    ENGINE_COMPONENT("Scenes.RouletteResult", RouletteResult, Engine::Component)

public:
    Engine::Ref<OwnerPool> pool;
    Engine::Ref<Engine::Image> swatch;     // the middle of the wheel
    Engine::Ref<Engine::Transform> arrow;  // the point nearest to it is the one that won
    std::vector<Engine::Ref<Vitrok::ColorPoint>> points;
    std::vector<Engine::Ref<Engine::GameObject>> rings;  // one for each point, in its order
    float pulseTime = 0.6f;                              // seconds of real time

    // The ring that is lit: the index of the point that won the last spin; -1 for none.
    int Lit() const { return _lit; }
    // Drops the last result, as a new spin begins.
    void Clear();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    static void Describe(Engine::TypeBuilder<RouletteResult>& type);
    void ColorChanged();
    int Winner() const;
    void Light(int index);

    int _lit = -1;
    float _pulse = 0.0f;  // seconds of the swell still to come
};

}  // namespace Scenes
